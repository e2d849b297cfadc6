// The pictures of the stock card.
#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/session/system_parameters.h"
#include "forms/library/pictures.h"
#include "stock/library/stock_facts.h"
#include "stock/stock_card/stock_card.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>

namespace kavrel {
namespace {

bool exceedsLimits(const QByteArray& bytes) {
    constexpr int megabyte = 1024 * 1024;
    const QSize size = QImage::fromData(bytes).size();
    const auto exceeds = [](qint64 measure, const char* parameter) {
        const qint64 limit = GetSysParamInt(parameter);
        return limit > 0 && measure > limit;
    };
    return exceeds(bytes.size() / megabyte, "STOK_PICTURE_MAXSIZE") || exceeds(size.width(), "STOK_PICTURE_MAXWIDTH") ||
           exceeds(size.height(), "STOK_PICTURE_MAXHEIGHT");
}

void pasteAsJpeg(Field& picture) {
    QBuffer jpeg;
    if (!QApplication::clipboard()->image().save(&jpeg, "JPEG"))
        return;
    picture.dataSet().Edit();
    picture.enter(jpeg.data());
}

void makeBlackAndWhite(Field& picture) {
    if (picture.IsNull() || !MsgSor("Seçili resmi Siyah-Beyaz formata dönüştürmek istiyormusunuz?"))
        return;
    picture.dataSet().Edit();
    ConvertMonochorome(picture);
}

} // namespace

void TfrmStokKart::addPicturePage() {
    Field& picture = tmpStockPicture["STOCKPICTURE"];
    picture.OnValidate += [&picture] {
        if (picture.editedByUser() && exceedsLimits(picture.AsBytes()))
            throw Error(
                "Dosya Boyutu, Yüksekliği veya Genişliği Tanımlanmış sınırın üzerinde!\r\nVeri işleme devam edemez.");
    };
    const auto whileEditing = [this, &picture](void (*command)(Field&)) {
        return [this, &picture, command] {
            if (qryMaster.editing())
                command(picture);
        };
    };
    const auto showLarge = [this] { ResimAc(stockId(), tmpStockPicture["GROUPCODE"].AsString()); };
    page("Stok Resimleri",
         Columns{
             Grid{tmpStockPicture,
                  {Column{"ITEMNO", "Sıra No"}.readOnly(), {"GROUPCODE", "Grup Kodu"}, {"STRETCH", "Sığdır"}}}
                 .onDblClick(showLarge)
                 .named("grdStockPicture"),
             Rows{Picture{"STOCKPICTURE"}.on(tmpStockPicture).hint("Resim yüklemek için sağ tıklayın"),
                  Inline{Button{"btnOzelYapistir", "Özel (jpg/jpeg) Yapıştır", whileEditing(pasteAsJpeg)}.icon("paste"),
                         Button{"btnSiyahBeyaz", "Siyah-Beyaz", whileEditing(makeBlackAndWhite)}.icon("palette"),
                         Stretch{}}}});
    stored(tmpStockPicture).BeforePost += [](DataSet& row) { TableMaxValue(row, "STOCKPICTURE", "ITEMNO;STOCKID"); };
}

} // namespace kavrel
