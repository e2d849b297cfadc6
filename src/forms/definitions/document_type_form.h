#pragma once

#include "forms/definitions/definition_form.h"

namespace kavrel {

/// The document types of one kind, as a page.
struct DocumentKindPage {
    int root = 0;
    QString caption;
    QString heading = {};  ///< of the page; `caption` unless given
    bool hasNotes = false; ///< shows the note of the current type
};

/// A definition screen whose pages are mostly the document types of an area. Below such a page the user picks a
/// default type; the e-document defaults show for those of `EFAT`, `EARS` and `EDESPATCH` that the page edits.
///
///     section("Evrak Türleri");
///     documentTypes({602, "Banka Fişi"}, {{"DESCRIPTION", "Açıklama"}, {"AUTOACC", "Oto. Muh.Fişi"}});
class TfrmUpEvrakTanim : public TfrmupSablonTanim, public DocumentTypeScreen {
public:
    TfrmUpEvrakTanim();

    TupQuery& qryUserDefault = ownQuery("qryUserDefault", R"(
        SELECT * FROM USERDEFAULT WHERE COMPANYID = :COMPANYID AND USERID = :USERID AND FORMID = :FORMID)");
    TupPanel& pnlDefaultDocument = add<TupPanel>("pnlDefaultDocument");
    TupDBMemo& memoNot = add<TupDBMemo>("memoNot");
    bool OnLoadPage = false;

    void SayfaGoster(const QString& pageKey) override;
    void SetButtons() override;
    void MainPopupMenuOnPopup() override;
    void focusFirstDefinition() override;

protected:
    /// Adds the page "DocumentType_" + root. Its grid begins with the required `DOCUMENTTYPE`; new rows get their
    /// kind and id.
    TupQuery& documentTypes(const DocumentKindPage& kind, const std::vector<Column>& columns);

private:
    struct DefaultBox;
    static std::span<const DefaultBox> defaultBoxes();

    const DocumentKindPage* shownKind() const;
    bool pageEdits(const QString& fieldName);
    void flagUserDefault();
    void showDefaults();
    void storeDefault(const DefaultBox& box);
    void writeUserDefault(const DefaultBox& box, int typeId);
    void dropDefaultsWithoutFlag();
    void miKullaniciYetkileriClick();

    std::map<const TupQuery*, DocumentKindPage> kinds_;
};

} // namespace kavrel
