#pragma once

#include "stock/cards/card_class.h"

namespace kavrel {

struct ListPrice;

/// The customers and suppliers of the company. A card is saved with its invoice address, its reconciliation
/// movements and any new ledger account, or not at all.
class TfrmCariKart final : public TfrmCardParaClass {
public:
    void BTNSilClick() override;
    void TableSaveAllTemp() override;
    void MainPopupMenuOnPopup() override;

protected:
    void prepareSave() override;
    void afterSave() override;

private:
    TupMemoryData& tmpActBank = rowsOf("ActBank", "VE_ACTBANK");
    TupMemoryData& tmpActAdres = detail("ActAdres", R"(
        SELECT * FROM VE_GLBADDRESS WHERE COMPANYID = :COMPANYID AND CARDTYPE = 1 AND CARDID = :ACTID
        ORDER BY GLBADDRESSID)");
    TupMemoryData& tmpActContacts = rowsOf("ActContacts", "VE_ACTCONTACTS", notTransferred);
    TupMemoryData& tmpActEvents = rowsOf("ActEvents", "VE_ACTEVENTS", notTransferred);
    TupMemoryData& tmpActVisit = rowsOf("ActVisit", "VE_ACTVISIT", notTransferred);
    TupMemoryData& tmpActPicture = rowsOf("ActPicture", "ACTPICTURE");
    TupMemoryData& tmpActDeliveryPer = rowsOf("ActDeliveryPer", "VE_ACTDELIVERYPERF");
    TupMemoryData& tmpActStockCont = rowsOf("ActStockCont", "VE_ACTSTOCKCONT");
    TupMemoryData& tmpActStockContGP = rowsOf("ActStockContGP", "VE_ACTSTOCKCONTGP");
    TupMemoryData& tmpActGlbPayment = rowsOf("ActGlbPayment", "VE_ACTGLBPAYMENT");
    PopupMenu& pmPrice = add<PopupMenu>("pmPrice");

    static constexpr auto notTransferred = " AND ISNULL(TRANST, 0) = 0";
    TupMemoryData& rowsOf(const QString& name, const QString& view, const QString& condition = {}) {
        return detail(name, "SELECT * FROM " + view + " WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID" + condition);
    }

    // account_card.cpp
    void define() override;
    void addDetailsPage();
    void addFinancePage();
    void addBankAndAddressPages();
    void addContactPages();
    void addEDocumentPage();
    void addOtherPages();

    // account_contracts.cpp
    void addContractsPage();
    void tmpActStockContBeforePost();
    void pmPricePopup();
    void takePrice(const ListPrice& price);
    void btnCokluAlternatifSecClick();
    void btnTopluFiyatDegisClick();

    // account_card_saving.cpp
    void wireDetailRows();
    void numberVisits();
    void drawKeys(TupMemoryData& rows, const QString& table, const QString& key);
    void scheduleAlert(DataSet& event);
    void qryMasterAfterInsert() override;
    void qryMasterBeforePost() override;
    void qryMasterBeforeDelete() override;
    bool mayDelete() override;
    void warnOfNamesakes();
    void requireEInvoiceAddress();

    // account_card_tools.cpp
    void addOperations();
    void miCRMGonderClick();
    void miSMSGonderClick();
    void btnMonoClick();
    void chooseFolder(const QString& fieldName);
    void offerUsedValues(const QString& fieldName);

    bool opensLedgerAccount_ = false; ///< in the running save
    QString removedLedgerAccount_;    ///< its number and name, once the running delete has taken it along
};

} // namespace kavrel
