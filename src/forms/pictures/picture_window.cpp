#include "forms/pictures/picture_window.h"

#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "forms/pictures/magnifier.h"

namespace kavrel {
namespace {

/// A stored picture, with a magnifier that follows the mouse.
class PictureWindow : public TfrmUpForm {
public:
    TupDataSource& dsPicture = add<TupDataSource>("dsPicture");
    QString fieldName;

protected:
    void define() override {
        WindowSize = {900, 620};
        auto& zoom = add<TupRadioGroup>("Slider");
        auto& stretch = add<TupCheckBox>("cbStretch");
        const auto move = [this](const char* name, const char* icon, const char* hint,
                                 void (DataSet::*step)()) -> Item {
            return Button{name, "", [this, step] { (dsPicture.dataSet()->*step)(); }}.icon(icon).hint(hint);
        };
        img.make = [this] { return magnifier.pictureWidget(); };
        lens.make = [this] { return magnifier.lensWidget(); };
        layout({
            Toolbar{move("BTNFirst", "first", "İlk Kayıt", &DataSet::First),
                    move("BTNPrior", "prior", "Önceki Kayıt", &DataSet::Prior),
                    move("BTNNext", "next", "Sonraki Kayıt", &DataSet::Next),
                    move("BTNLast", "last", "Son Kayıt", &DataSet::Last), Stretch{},
                    CancelButton{"Kapat"}.icon("close").named("BTNKapat")},
            Columns{img,
                    Rows{lens,
                         Group{" Büyütme Oranı",
                               Radio{zoom, "", {{2, "2 x"}, {4, "4 x"}, {6, "6 x"}, {8, "8 x"}}, 2}.value(2).onChange(
                                   [&] { magnifier.setZoom(zoom.EditValue().toInt()); })},
                         Check{stretch, "Stretch"}.onChange([&] { magnifier.setStretched(stretch.Checked()); }),
                         Stretch{}}
                        .weight(0)},
        });
        lens.Weight = 0;
        dsPicture.OnDataChange += [this] { showPicture(); };
    }

    void FormShow() override {
        TfrmUpForm::FormShow();
        showPicture();
    }

private:
    void showPicture() {
        const DataSet* pictures = dsPicture.dataSet();
        const Field* picture = pictures ? pictures->FindField(fieldName) : nullptr;
        magnifier.setPicture(QImage::fromData(picture ? picture->AsBytes() : QByteArray()));
        for (const char* name : {"BTNFirst", "BTNPrior", "BTNNext", "BTNLast"}) {
            get<Control>(name).Visible = pictures && pictures->Owner() == this;
            get<Control>(name).Enabled = pictures && !pictures->IsEmpty();
        }
    }

    Magnifier& magnifier = add<Magnifier>("magnifier");
    WidgetHost& img = add<WidgetHost>("img");
    WidgetHost& lens = add<WidgetHost>("Image1");
};

class TfrmResimZoom final : public PictureWindow {
    TupQuery& qryStockPicture =
        add<TupQuery>("qryStockPicture")
            .sql("SELECT * FROM STOCKPICTURE WHERE COMPANYID = :QCI AND STOCKID = :QSI ORDER BY ITEMNO");

    void define() override {
        Caption = "Stok Resmi";
        fieldName = "STOCKPICTURE";
        dsPicture.setDataSet(&qryStockPicture);
        PictureWindow::define();
    }
};

class TfrmResimZoomGlb final : public PictureWindow {
public:
    TupQuery& qryGlbPictures = add<TupQuery>("qryGlbPictures").sql(R"(
        SELECT * FROM GLBPICTURES WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND ROOTID = :ROOTID ORDER BY ITEMNO)");

private:
    void define() override {
        Caption = "Resim Göster";
        fieldName = "PICTURE";
        dsPicture.setDataSet(&qryGlbPictures);
        PictureWindow::define();
    }
};

const RegisterForm<TfrmResimZoom> stockPictures{"TfrmResimZoom"};

} // namespace

void ShowPictureZoom(DataSet& data, const QString& FieldName) {
    auto window = makeForm<TfrmResimZoom>(data.ownerOfType<Form>());
    window->StayOnTop = true;
    window->fieldName = FieldName;
    window->dsPicture.setDataSet(&data);
    keepUntilClosed(std::move(window)).Show();
}

void ResimAcG(int Root, int RootId) {
    const auto window = makeForm<TfrmResimZoomGlb>();
    window->qryGlbPictures.open(session().CompanyId, Root, RootId);
    window->ShowModal();
}

} // namespace kavrel
