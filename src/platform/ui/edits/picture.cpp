#include "platform/os/files.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/look/style.h"
#include "platform/ui/look/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QPainter>
#include <QWidget>

namespace kavrel {
namespace {

const QString pictureFiles = "Resimler (*.png *.jpg *.jpeg *.bmp *.gif)";

class PictureWidget final : public QWidget {
public:
    void setBytes(const QByteArray& bytes) {
        if (std::exchange(bytes_, bytes) == bytes)
            return;
        picture_ = QImage::fromData(bytes);
        update();
    }

private:
    QSize sizeHint() const override { return {140, 120}; }
    QSize minimumSizeHint() const override { return {60, 60}; }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBox(painter, rect(), theme::surface, theme::line);
        if (picture_.isNull())
            return paintIcon(painter, rect(), "image", theme::border, 32);
        const QSize room = size() - QSize(6, 6);
        QRect target({}, picture_.size().scaled(room.boundedTo(picture_.size()), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture_);
    }

    QByteArray bytes_;
    QImage picture_;
};

QByteArray readPicture(const QString& path) {
    const QByteArray bytes = readFile(path);
    if (QImage::fromData(bytes).isNull())
        throw Error("Dosya bir resim değil: " + path);
    return bytes;
}

QByteArray pngOf(const QImage& picture) {
    QBuffer buffer;
    picture.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

TupDBImage::TupDBImage() { Properties.Kind = EditKind::Picture; }

void TupDBImage::LoadFromFile(const QString& path) { setEditValue(readPicture(path)); }

void TupDBImage::SaveToFile(const QString& path) const { writeFile(path, EditValue().toBytes()); }

void TupDBImage::buildMenu() {
    auto& menu = add<PopupMenu>("pmPicture");
    auto& load = menu.item("miLoad", "Dosyadan Yükle",
                           [this] {
                               if (const QString path = dialogs().chooseFile({.filter = pictureFiles}); !path.isEmpty())
                                   userChose(readPicture(path));
                           })
                     .icon("folder");
    auto& save = menu.item("miSave", "Farklı Kaydet",
                           [this] {
                               if (const QString path =
                                       dialogs().chooseFile({.kind = FileRequest::Save, .filter = pictureFiles});
                                   !path.isEmpty())
                                   SaveToFile(path);
                           })
                     .icon("save");
    auto& copy = menu.item("miCopy", "Kopyala",
                           [this] { QApplication::clipboard()->setImage(QImage::fromData(EditValue().toBytes())); })
                     .icon("copy");
    auto& paste = menu.item("miPaste", "Yapıştır", [this] { userChose(pngOf(QApplication::clipboard()->image())); })
                      .icon("paste");
    auto& remove = menu.item("miRemove", "Sil", [this] { userChose(Null); }).icon("delete");

    menu.OnPopup += [&, this] {
        const bool filled = !EditValue().toBytes().isEmpty();
        load.Enabled = canModify();
        paste.Enabled = canModify() && !QApplication::clipboard()->image().isNull();
        remove.Enabled = canModify() && filled;
        save.Enabled = filled;
        copy.Enabled = filled;
    };
    Menu = &menu;
}

QWidget* TupDBImage::createWidget() {
    if (!Menu)
        buildMenu();
    return new PictureWidget;
}

void TupDBImage::showValue(const Value& value) {
    static_cast<PictureWidget*>(existingWidget())->setBytes(value.toBytes());
}

} // namespace kavrel
