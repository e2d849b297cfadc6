// The window in which a user gives a grid another colour scheme: none, a built-in one, or one of his own.
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "custom/grids/grid_styles.h"
#include "forms/base/root_form.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/layout.h"
#include "platform/ui/look/theme.h"

namespace kavrel {
namespace {

enum Choice { NoStyle, BuiltIn, Users };
const QString fileFilter = "*.ini|*.ini";

/// The colours of one of the user's schemes.
class TfrmGridStyleEdit final : public TfrmUpForm {
public:
    explicit TfrmGridStyleEdit(GridStyle& style) : style_(style) {}

private:
    GridStyle& style_;
    TupMemoryData& tmpColours = add<TupMemoryData>("tmpColours")
                                    .with({{"CONTENT", ftInteger, 0, "Zemin"},
                                           {"EVENROWS", ftInteger, 0, "Tek Satırlar"},
                                           {"ODDROWS", ftInteger, 0, "Çift Satırlar"},
                                           {"TEXT", ftInteger, 0, "Yazı"},
                                           {"SELECTION", ftInteger, 0, "Seçili Satır"}});

    void define() override {
        Caption = style_.caption;
        WindowSize = {420, 300};
        tmpColours.Open();
        tmpColours.append({{"CONTENT", colorToNumber(style_.content)},
                           {"EVENROWS", colorToNumber(style_.evenRows)},
                           {"ODDROWS", colorToNumber(style_.oddRows)},
                           {"TEXT", colorToNumber(style_.text)},
                           {"SELECTION", colorToNumber(style_.selection)}});
        tmpColours.Edit();
        ContainerItem colours = Fields{};
        for (const Field* field : tmpColours.Fields())
            colours.add(Edit{field->FieldName(), field->DisplayLabel}.on(tmpColours).kind(EditKind::Color));
        layout({colours, Buttons{Stretch{}, OkButton{[this] { take(); }}, CancelButton{}}});
    }

    void take() {
        tmpColours.UpdateRecord();
        const auto colour = [this](const char* name) { return colorFromNumber(tmpColours[name].AsInteger()); };
        style_ = {style_.caption,    colour("CONTENT"), colour("EVENROWS"),
                  colour("ODDROWS"), colour("TEXT"),    colour("SELECTION")};
    }
};

class TfrmGridStyleChange final : public TfrmUpForm, public GridToolScreen {
public:
    void workOn(GridView& view, int) override {
        view_ = &view;
        applyChosen();
    }

private:
    GridView* view_ = nullptr;
    std::vector<GridStyle> userStyles_ = startingUserStyles();
    TupMemoryData& tmpBuiltIn = add<TupMemoryData>("tmpBuiltIn").with({{"CAPTION", ftWideString, 60, "Sitil"}});
    TupMemoryData& tmpUser = add<TupMemoryData>("tmpUser").with({{"CAPTION", ftWideString, 60, "Sitil"}});
    TupDBRadioGroup& rgSecim = add<TupDBRadioGroup>("rgSecim");
    TupLabel& lblSitil = add<TupLabel>("lblSitil");

    void define() override {
        Caption = "Sitil Düzenle";
        WindowSize = {640, 520};
        tmpBuiltIn.Open();
        for (const GridStyle& style : builtInGridStyles())
            tmpBuiltIn.append({{"CAPTION", style.caption}});
        tmpBuiltIn.First();
        tmpUser.Open();
        fillUsers();
        layout({
            Fields{Radio{
                rgSecim, "Seçiniz", {{NoStyle, "Hiçbiri"}, {BuiltIn, "Tanımlılar"}, {Users, "Kullanıcı Seçimi"}}, 3}
                       .value(int(BuiltIn))
                       .onChange([this] { choiceChanged(); })},
            Label{lblSitil, ""}.bold(),
            Columns{
                Group{"Tanımlı Sitiller", Grid{tmpBuiltIn}.readOnly().fitColumns().named("grdTanimli")},
                Group{"Kullanıcı Tanımlı Sitiller", Grid{tmpUser}.readOnly().fitColumns().named("grdKullanici"),
                      Inline{Button{"btnDuzenle", "Sitili Düzenle", [this] { editStyle(); }}.icon("palette"),
                             Button{"btnYukle", "Doyadan Yükle ...", [this] { load(); }}.icon("import"),
                             Button{"btnSakla", "Dosyaya Sakla ...", [this] { save(); }}.icon("export")}}
                    .named("grpKullanici"),
            },
            Buttons{Stretch{}, Button{"btnKapat", "Kapat", [this] { ModalResult = mrOk; }}.cancels()},
        });
        tmpBuiltIn.AfterScroll += [this] { applyChosen(); };
        tmpUser.AfterScroll += [this] { applyChosen(); };
        enableLists();
    }

    int choice() const { return rgSecim.EditValue().toInt(); }

    void fillUsers() {
        tmpUser.EmptyTable();
        for (const GridStyle& style : userStyles_)
            tmpUser.append({{"CAPTION", style.caption}});
        tmpUser.First();
    }

    void enableLists() {
        get<Control>("grdTanimli").Enabled = choice() == BuiltIn;
        get<Control>("grpKullanici").Enabled = choice() == Users;
    }

    void choiceChanged() {
        enableLists();
        applyChosen();
    }

    const GridStyle* chosen() const {
        if (choice() == BuiltIn && tmpBuiltIn.currentRow() >= 0)
            return &builtInGridStyles()[size_t(tmpBuiltIn.currentRow())];
        if (choice() == Users && tmpUser.currentRow() >= 0 && size_t(tmpUser.currentRow()) < userStyles_.size())
            return &userStyles_[size_t(tmpUser.currentRow())];
        return nullptr;
    }

    /// A scheme that the view has already is left as it is.
    void applyChosen() {
        if (!view_)
            return;
        const GridStyle* style = chosen();
        if (choice() == Users && !style)
            return;
        if (style && gridStyleOf(*view_) == style->caption && choice() != Users)
            return;
        applyGridStyle(*view_, style);
        lblSitil.Caption = style ? style->caption : QString();
    }

    void editStyle() {
        if (tmpUser.currentRow() < 0)
            return;
        GridStyle& style = userStyles_[size_t(tmpUser.currentRow())];
        const Override noCode(dispatcher().OnExecuteFormTag, 0);
        if (makeForm<TfrmGridStyleEdit>(nullptr, style)->ShowModal() == mrOk)
            applyChosen();
    }

    void load() {
        const QString file = dialogs().chooseFile({.kind = FileRequest::Open, .filter = fileFilter});
        if (file.isEmpty())
            return;
        if (view_)
            applyGridStyle(*view_, nullptr);
        userStyles_ = gridStylesFrom(readTextFile(file));
        fillUsers();
        lblSitil.Caption = QString();
        applyChosen();
    }

    void save() {
        const QString file = dialogs().chooseFile({.kind = FileRequest::Save, .filter = fileFilter});
        if (!file.isEmpty())
            writeFile(file, gridStylesText(userStyles_).toUtf8());
    }
};

const RegisterForm<TfrmGridStyleChange> registration{"TfrmGridStyleChange"};

} // namespace
} // namespace kavrel
