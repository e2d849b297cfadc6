#include "core/messages/small_windows.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "shell/language/language_tables.h"

namespace kavrel {

/// The translations of the places on one screen, or of the menu and the messages.
class TfrmDilEkranTanimlari final : public TfrmupDBForm {
public:
    void Acilis(const QString& formName, bool general) {
        cbEkran.Visible = general;
        if (general && formName.isEmpty())
            cbEkran.setEditValue(QString::number(MenuTexts));
        else
            qryIndex.open(formName);
    }

private:
    TupQuery& qryIndex = ownQuery("qryIndex", R"(
        SELECT * FROM LANGUAGEFILEINDEX
        WHERE (FORMNAME = :TAG OR CONVERT(NVARCHAR, TAG) = :TAG) AND ISNULL(HIDECOL, 0) = 0)");
    TupImageComboBox& cbEkran = add<TupImageComboBox>("cbEkran");

    inline static const std::pair<QString, QString> otherLanguages[] = {
        {"RUSSIA", "Rusça"},      {"HUNGARIAN", "Macarca"},  {"ROMANIAN", "Rumence"},
        {"ITALIAN", "İtalyanca"}, {"POLISH", "Lehçe"},       {"GREEK", "Yunanca"},
        {"GERMAN", "Almanca"},    {"BULGARIAN", "Bulgarca"}, {"CZECH", "Çekçe"}};

    void define() override {
        Caption = "Ekran Dil Tanımları";
        WindowSize = {980, 560};
        std::vector<Column> columns{
            Column{"ID", "No"}.readOnly().width(5),
            Column{"COMPNAME", "Nesne"}.readOnly().width(22),
            Column{"ITEMID", "Sıra"}.readOnly().width(4),
            Column{"TURKCE", "Türkçe"}.readOnly().width(34),
            Column{"ENGLISH", "İngilizce"}.width(34),
            Column{"HIDECOL", "Gizle"}.onChange([this] { qryIndex.CheckBrowseMode(); }),
        };
        for (const auto& [column, language] : otherLanguages)
            columns.push_back(Column{column, language}.width(34).hidden());

        const ChoiceItems groups{{QString::number(MenuTexts), "Menu"},
                                 {QString::number(MessageTexts), "Mesajlar"},
                                 {QString::number(OperatorPanelTexts), "Operatör Panel"}};
        layout({
            Choice{cbEkran, "Diğer Ekranlar", groups}.width(24).onChange([this] {
                storeEdit();
                qryIndex.open(cbEkran.EditValue());
            }),
            Grid{qryIndex, columns}.fixedRows().filterRow().fitColumns(),
            Buttons{closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }})},
        });
        qryIndex.NoLogs = true;
        qryIndex.BeforePost += [this] { shareTranslation(); };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        sourceOf(qryIndex).AutoEdit = true;
    }

    void FormCloseQuery(bool& canClose) override {
        storeEdit();
        TfrmupDBForm::FormCloseQuery(canClose);
    }

    void storeEdit() {
        if (qryIndex.Active())
            qryIndex.CheckBrowseMode();
    }

    /// What the translator's own user enters holds for the text everywhere.
    void shareTranslation() {
        if (session().UserCode.toUpper() != "DORV")
            return;
        TupQuery text("SELECT * FROM LANGUAGEFILE WHERE ID = :ID", qryIndex["ID"].value());
        if (text.IsEmpty())
            return;
        text.Edit();
        text["ENGLISH"] = qryIndex["ENGLISH"];
        for (const auto& [column, language] : otherLanguages)
            text[column] = qryIndex[column];
        text.Post();
    }
};

namespace {

class ScreenTexts final : public ScreenTextEditor {
    void ShowLanguageScreenDefs(const QString& formName, int, bool general) override {
        constexpr int EditorCode = 900018;
        const Owned<> editor = makeFormWithCode("TfrmDilEkranTanimlari", EditorCode);
        static_cast<TfrmDilEkranTanimlari&>(*editor).Acilis(formName, general);
        editor->ShowModal();
        forgetTranslations();
    }
};

[[maybe_unused]] const auto& connected = screenTextEditor.connect<ScreenTexts>();
const RegisterForm<TfrmDilEkranTanimlari> screenTexts{"TfrmDilEkranTanimlari"};

} // namespace
} // namespace kavrel
