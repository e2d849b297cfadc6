#include "core/screens/window_services.h"

#include "core/screens/screen_ports.h"
#include "core/settings/settings.h"
#include "platform/data/data_source.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPrinterInfo>
#include <QScreen>
#include <QWidget>

namespace kavrel {
namespace {

/// How far a logo in the lower right corner stays from the edges.
constexpr QSize logoMargin{10, 60};

QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

QString fontSizeKey(const QString& userCode) { return "DefaultFontSize_" + userCode; }

void placeLogo(TupDBImage& logo, const LogoPlacement& placement) {
    QRect bounds = logo.Bounds;
    if (!placement.keepSize && placement.scale > 0) {
        const QSize picture = QImage::fromData(logo.EditValue().toBytes()).size();
        const QPoint corner = bounds.bottomRight();
        bounds.setSize(QSize(int(picture.width() * placement.scale), int(picture.height() * placement.scale)));
        bounds.moveBottomRight(corner);
    } else if (!placement.keepSize && logo.parent()) {
        const QSize room = logo.parent()->widget()->size() - bounds.size() - logoMargin;
        bounds.moveTo(room.width(), room.height());
    }
    logo.Bounds = bounds;
    logo.Color = placement.transparent ? QColor(Qt::transparent) : QColor();
}

class ListWindow final : public Form {
public:
    explicit ListWindow(TListParams params) : params(std::move(params)) {}

private:
    void define() override {
        Name = params.FormName.isEmpty() ? "grListForm" : params.FormName;
        Caption = params.FormCaption.isEmpty() ? Name : params.FormCaption;
        WindowSize = {params.FormWidth, params.FormHeight};
        StayOnTop = params.StayOnTop;

        const QString emptyText = params.grNoDataToDisplayInfoText;
        const DataSet& data = *params.grDataSource->dataSet();
        layout({
            Label{emptyText.isEmpty() ? "Herhangi bir kayıt yok" : emptyText}
                .style(TextStyle::Muted)
                .hidden(!data.IsEmpty()),
            Grid{*params.grDataSource, columnsOf(data)}.view(Name + "View"),
            Buttons{Button{Name + "Button", "Tamam"}.primary().result(mrClose)},
        });
    }

    std::vector<Column> columnsOf(const DataSet& data) {
        std::vector<Column> columns;
        for (const Field* field : data.Fields()) {
            columns.emplace_back(field->FieldName());
            if (sameName(field->FieldName(), "Sec"))
                columns.back().kind(EditKind::Check).onChange([this] { postTick(); });
        }
        return columns;
    }

    void postTick() { params.grDataSource->dataSet()->CheckBrowseMode(); }

    TListParams params;
};

} // namespace

int FormYukseklik() { return mainWindow ? mainWindow->childAreaHeight() : screenSize().height(); }

int FormGenislik() { return screenSize().width(); }

QString GetDefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

void SetDefaultPrinter(const QString& name) {
    if (name == GetDefaultPrinterName() || !QPrinterInfo::availablePrinterNames().contains(name))
        return;
    const ProgramResult result = runProgram({"lpoptions", {"-d", name}});
    if (result.exitCode != 0)
        throw Error("Varsayılan yazıcı değiştirilemedi: " + QString::fromUtf8(result.errors));
}

QString SelectOpenFile(const QString& fileName, OpenFilter filter) {
    static OpenFilter current = OpenFilter::All;
    if (filter != OpenFilter::AsBefore)
        current = filter;
    QStringList filters{"Text Dosyalar (*.txt *.dat *.csv)", "Rapor Dosyalari (*.fr3)", "Tüm Dosyalar (*)",
                        "Xml Dosyalar (*.xml)", "Xls (*.xls *.xlsx)"};
    filters.move(static_cast<int>(current) - 1, 0);
    return dialogs().chooseFile({.filter = filters.join(";;"), .path = nativePath(fileName)});
}

void WriteGridFontSize(const QString& settingsFile, int size, const QString& userCode) {
    IniWriteString("Grid", fontSizeKey(userCode), QString::number(size), settingsFile);
}

int ReadGridFontSize(const QString& settingsFile, int defaultSize, const QString& userCode) {
    return IniReadInteger("Grid", fontSizeKey(userCode), defaultSize, settingsFile);
}

void CopyImagePicture(TupDBImage& source, TupDBImage& target, const LogoPlacement& placement) {
    if (placement.copyPicture)
        target.setEditValue(source.EditValue());
    placeLogo(placement.copyPicture ? target : source, placement);
}

void edtDBImageDblClick(Control& Sender) {
    const auto* image = dynamic_cast<TupDBImage*>(&Sender);
    if (image && image->dataSet())
        recordWindows->ShowPictureZoom(*image->dataSet(), image->DataField());
}

Owned<> CreateListForm(const TListParams& params) { return makeForm<ListWindow>(params.FormOwner, params); }

} // namespace kavrel
