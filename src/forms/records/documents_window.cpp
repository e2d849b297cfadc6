#include "core/messages/dialogs.h"
#include "core/messages/small_windows.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/screens/shortcuts.h"
#include "core/text/text.h"
#include "forms/base/root_form.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programs.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>

namespace kavrel {
namespace {

constexpr qsizetype previewedCharacters = 20000;

/// A picture's own bytes, or the first page of a PDF as one; empty for anything else.
QByteArray previewPicture(QByteArray content) {
    if (!content.startsWith("%PDF"))
        return QImage::fromData(content).isNull() ? QByteArray() : content;
    QBuffer source(&content), picture;
    source.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&source);
    if (pdf.pageCount() == 0)
        return {};
    QImage page(pdf.pagePointSize(0).toSize().scaled(1000, 1000, Qt::KeepAspectRatio), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, pdf.render(0, page.size()));
    page.save(&picture, "PNG");
    return picture.data();
}

/// The files attached to one record. `LINK` is set when the row holds a copy of its file, and not only the path.
class TfrmDocuments final : public TfrmUpForm {
public:
    TfrmDocuments(DataSet& documents, int formCode) : rows(documents), formCode(formCode) {}

private:
    DataSet& rows;
    const int formCode;
    TupDataSource& dsDocuments = add<TupDataSource>("dsDocuments", rows);
    TupAdvGrid& grid = add<TupAdvGrid>("grdDocuments");
    GridView& view = grid.view("grdDocumentsTV");
    TupImage& picture = add<TupImage>("imgPreview");
    TupMemo& text = add<TupMemo>("memoPreview");

    void define() override {
        Caption = "Bağlı Dosyalar";
        WindowSize = {900, 640};
        const Column stored = Column{"LINK", "Veritabanına Kaydet"}.onChange([this] { storageChanged(); });
        const Column path =
            Column{"DOCUMENTPATH", "Doküman Yolu"}.width(50).sorted().onButton([this] { chooseFile(); });
        layout({
            toolbar(),
            SplitRows{Group{" Önizleme [Dosyayı Açmak İçin Çift Tıklayınız]", Picture{picture}.readOnly(),
                            Memo{text}.readOnly().noTabStop()}
                          .weight(3),
                      Grid{dsDocuments, {Column{"DESCRIPTION", "Açıklama"}.width(30), stored, path}}
                          .fitColumns()
                          .as(grid)
                          .weight(2)},
        });
        view.Deleting = false;
        view.OnEditing += [this] { requireRight(formCode, rows.State() == dsInsert ? RightAdd : RightEdit); };
        picture.OnDblClick += [this] { openDocument(); };
        text.OnDblClick += [this] { openDocument(); };
        dsDocuments.OnStateChange += [this] { SetButtons(); };
        view.OnFocusedRecordChanged += [this] { showPreview(); };
    }

    Item toolbar() {
        const auto needing = [this](int right, std::function<void()> command) {
            return [=, this] {
                requireRight(formCode, right);
                command();
                grid.SetFocus();
            };
        };
        const auto remove = [this] {
            if (!rows.IsEmpty())
                rows.Delete();
        };
        const auto cancel = [this] {
            rows.Cancel();
            showPreview();
        };
        return Toolbar{
            Button{"BTNYeni", "Yeni", needing(RightAdd, [this] { rows.Append(); })}.icon("new"),
            Button{"BTNDuzelt", "Düzelt", needing(RightEdit, [this] { rows.Edit(); })}.icon("edit"),
            Button{"BTNSil", "Sil", needing(RightDelete, remove)}.icon("delete"),
            Separator{},
            Button{"BTNKaydet", "Kaydet", [this] { rows.Post(); }}.icon("save"),
            Button{"BTNVazgec", "Vazgeç", cancel}.icon("undo"),
            Separator{},
            Button{"BTNAc", "Aç", [this] { openDocument(); }}.icon("preview"),
            Stretch{},
            Button{"BTNPrior", "", [this] { view.navigate(GridView::NavigatorButton::Prior); }}.icon("prior").hint(
                "Önceki Kayıt"),
            Button{"BTNNext", "", [this] { view.navigate(GridView::NavigatorButton::Next); }}.icon("next").hint(
                "Sonraki Kayıt"),
            Button{"BTNKapat", "Kapat"}.icon("close").cancels().result(mrOk),
        };
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        view.setFocusedRowIndex(0);
        SetButtons();
        showPreview();
        grid.SetFocus();
    }

    void FormClose(TCloseAction& action) override {
        rows.CheckBrowseMode();
        TfrmUpForm::FormClose(action);
    }

    void FormKeyDown(KeyEvent& key) override {
        auto* command = find<TupFlatButton>("BTN" + commandOfKey(key));
        if (!command || !command->usable() || key.is("Esc"))
            return TfrmUpForm::FormKeyDown(key);
        key.swallow();
        command->press();
    }

    void SetButtons() {
        for (const char* name : {"BTNYeni", "BTNDuzelt", "BTNSil", "BTNPrior", "BTNNext"})
            get<Control>(name).Enabled = !rows.editing();
        get<Control>("BTNKaydet").Enabled = get<Control>("BTNVazgec").Enabled = rows.editing();
    }

    QString path() const { return rows["DOCUMENTPATH"].AsString(); }
    bool isStored() const { return rows["LINK"].AsBoolean(); }

    void chooseFile() {
        requireRight(formCode, rows.State() == dsInsert || rows.IsEmpty() ? RightAdd : RightEdit);
        const QString file = dialogs().chooseFile({.filter = "Tüm dosyalar (*)", .path = path()});
        if (file.isEmpty())
            return;
        view.HideEdit(false);
        rows.Edit();
        rows["DOCUMENTPATH"] = file;
        takeContent();
    }

    void storageChanged() {
        const bool confirmed =
            MsgSor(isStored() ? "Döküman Veritabanına Kayıt Edilecek. \rDökümanda Yapılan Değişiklikleri "
                                "İzleyemiyeceksiniz.\rNot : Bu işlem Veritabanınız Büyümesine Sebep Olur. Eminmisiniz?"
                              : "Döküman Veritabanına Kayıt Edilmeyecek Eminmisiniz?");
        if (!confirmed) {
            rows["LINK"] = !isStored();
        } else if (fileExists(path())) {
            takeContent();
        } else if (!path().isEmpty()) {
            MsgUyar(Format("%s Dosya Bulunamadı.", {path()}));
            // Without the file, a stored copy is the only one there is.
            rows["LINK"] = isStored() || !rows["DOCUMENT"].AsBytes().isEmpty();
        }
    }

    void takeContent() {
        const BusyCursor busy;
        rows["DOCUMENT"] = isStored() ? Value(readFile(path())) : Null;
        showPreview();
    }

    bool holdsCopy() const { return isStored() && !rows["DOCUMENT"].AsBytes().isEmpty(); }
    QString unreachable() const { return path() + " Adlı Dökümana Ulaşılamadı."; }

    void showPreview() {
        QByteArray content;
        QString remark;
        try {
            if (holdsCopy() || fileExists(path()))
                content = holdsCopy() ? rows["DOCUMENT"].AsBytes() : readFile(path());
            else if (!path().isEmpty())
                remark = unreachable();
        } catch (const Error& error) {
            remark = "Döküman Yüklenirken Hata Oluştu. \nHata : " + error.message();
        }
        const QByteArray image = previewPicture(content);
        if (image.isEmpty() && !content.isEmpty())
            remark = QMimeDatabase().mimeTypeForData(content).inherits("text/plain")
                         ? decodeText(content).left(previewedCharacters)
                         : fileNameOf(path());
        picture.setEditValue(image);
        text.setEditValue(remark);
        picture.Visible = !image.isEmpty();
        text.Visible = image.isEmpty();
    }

    void openDocument() {
        if (path().isEmpty())
            return;
        QString file = path();
        if (holdsCopy()) {
            // The program that opens the copy outlives this window.
            QTemporaryDir folder(scratchFolder() + "document-XXXXXX");
            folder.setAutoRemove(false);
            file = folder.filePath(safeFileName(fileNameOf(file)));
            writeFile(file, rows["DOCUMENT"].AsBytes());
        }
        if (!fileExists(file) || !openWithDesktop(file))
            MsgUyar(unreachable());
    }
};

class DocumentsWindow final : public AttachedDocuments {
    void dokumanGirisi(DataSet& Kaynak, DataSet& documents) override {
        makeForm<TfrmDocuments>(Kaynak.Owner(), documents, formCodeOf(Kaynak))->ShowModal();
    }
};

[[maybe_unused]] const auto& connected = attachedDocuments.connect<DocumentsWindow>();

} // namespace
} // namespace kavrel
