#pragma once

#include "forms/cards/card_form.h"

namespace kavrel {

/// A master-data card's table. Its own columns are named after the key (DEPOTID: DEPOTNO, DEPOTNAME, DEPOTTYPE)
/// unless they are given.
struct CardTable {
    QString table;
    QString key;
    QString noun; ///< begins the captions: "Depo" gives "Depo Kodu", "Depo Adı" and "Depo Tipi"
    QString where = {};
    QString number = {}, name = {}, type = {};
};

/// The base of the master-data cards. `card()` lays out the standard header and list from the columns that the table
/// has; the pages of branches, notes and names in other languages follow the screen's own.
class TfrmCardClass : public TfrmUpKartForm {
public:
    TfrmCardClass();

    /// The captions of the standard groups, for adding to them.
    static constexpr auto cardGroup = "Kart Bilgileri", codesGroup = "Özel Kodlar", otherGroup = "Diğer Bilgiler";

    TupDBTextButton& EDTNO = add<TupDBTextButton>("EDTNO");
    TupMemoryData& tmpNotes = detail("Notes", {});
    TupMemoryData& tmpGlbLangDef = detail("GlbLangDef", {});
    TupMemoryData& tmpSubeCards = add<TupMemoryData>("tmpSubeCards");
    TupAdvGrid& grdSubeCards = add<TupAdvGrid>("grdSubeCards");

    bool ShowsBranchPrice = false;
    QString MasterCardType; ///< set when the cards are numbered per type
    QString EskiNo;         ///< the number drawn for the card being inserted
    int NoteID = 0;         ///< the key that the running save gave the note

    Field* continuedNumber() override { return EDTNO.field(); }
    Field& qryMasterID() { return masterKey(); }
    Field& qryMasterNO() { return qryMaster[fields_.number]; }
    Field& qryMasterNAME() { return qryMaster[fields_.name]; }
    Field& qryMasterTYPE() { return qryMaster[fields_.type]; }

    void BTNYeniClick() override;
    void TableLoadAllTemp() override;
    void TableSaveAllTemp() override;
    void BaslikFocus() override;

protected:
    /// A failed save is reported here, and then raises `ReportedFailure`.
    void aroundSave(const std::function<void()>& save) override;
    /// Comes first in `define()`, in place of `master()`.
    virtual void card(const CardTable& table);

    void FormCreate() override;
    void FormClose(TCloseAction& action) override;
    void qryMasterAfterInsert() override;
    void qryMasterAfterEdit() override;
    void qryMasterBeforePost() override;
    void qryMasterBeforeDelete() override;

private:
    void addNumberMenu();
    void addBranchPage();
    void removeBranchRows();
    void addNotePage();
    void addLanguagePage();
    void presetFromList(const QString& fieldName);
    QString counterName() const;

    CardTable fields_;
};

/// A card with a currency.
class TfrmCardParaClass : public TfrmCardClass {
protected:
    void card(const CardTable& table) override;
};

} // namespace kavrel
