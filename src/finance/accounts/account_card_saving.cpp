// Saving and deleting a current account.

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/ledger/account_rules.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/passwords.h"
#include "documents/items/item_ports.h"
#include "finance/accounts/account_card.h"
#include "finance/accounts/account_records.h"
#include "finance/cards/card_pieces.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

/// `GLBADDRESS.CARDTYPE`
constexpr int AddressOfAccount = 1;

} // namespace

// The rows of the pages

void TfrmCariKart::wireDetailRows() {
    numberRows(tmpActBank);
    numberVisits();
    drawKeys(tmpActAdres, "GLBADDRESS", "GLBADDRESSID");
    drawKeys(tmpActContacts, "ACTCONTACTS", "ACTCONTACTID");
    drawKeys(tmpActEvents, "ACTEVENTS", "ACTEVENTSID");

    tmpActAdres.OnNewRecord += [this] { tmpActAdres["STATUS"] = StatusOpen; };
    tmpActContacts.OnNewRecord += [this] { tmpActContacts["STATUS"] = StatusOpen; };
    tmpActEvents.OnNewRecord += [this] { tmpActEvents["TRANSDATE"] = ServerDate(); };
    stored(tmpActAdres).BeforePost += [](DataSet& address) { address["CARDTYPE"] = AddressOfAccount; };
    stored(tmpActEvents).BeforePost += [this](DataSet& event) { scheduleAlert(event); };
    stored(tmpActEvents).BeforeDelete += [this](DataSet& event) {
        if (documentCalendar)
            documentCalendar->DeleteDocSchedulerEvents(Tag, event["ACTEVENTSID"].AsInteger(), 0);
    };
}

/// A visit day is numbered after the highest number of the account, also among the stored days that the card does not
/// list, since they share the key.
void TfrmCariKart::numberVisits() {
    tmpActVisit.BeforePost += [this] {
        if (OnLoadTmp || tmpActVisit["ITEMNO"].AsInteger() != 0)
            return;
        const int stored =
            db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) FROM ACTVISIT WHERE " + CompanyCond() + " AND ACTID = :ID",
                        masterKey().AsInteger())
                .toInt();
        tmpActVisit["ITEMNO"] = std::max(DetailMaxNoFromGrid(tmpActVisit, "ITEMNO"), stored + 1);
    };
}

/// A row gets its key when it is first stored. That of a copied card is a new row.
void TfrmCariKart::drawKeys(TupMemoryData& rows, const QString& table, const QString& key) {
    rows.BeforePost += [this, &rows, key] {
        if (InKayitYapistir && !OnLoadTmp)
            rows[key] = 0;
    };
    stored(rows).BeforePost += [table, key](DataSet& row) {
        if (row[key].AsInteger() == 0)
            row[key] = GetMaxId(table, key);
    };
}

void TfrmCariKart::scheduleAlert(DataSet& event) {
    if (!documentCalendar || event["ALERTDATE"].IsNull() || event["EVENTDATE"].IsNull())
        return;
    const QString text = tmpActEvents["EVENTDATE"].DisplayLabel + " : " + event["EVENTDATE"].AsString() + " / " +
                         event["EVENT"].AsString() + " / " + qryMasterNAME().AsString();
    documentCalendar->SaveDocSchedulerEvent(qryMaster, {.root = Tag,
                                                        .rootId = event["ACTEVENTSID"].AsInteger(),
                                                        .date = event["ALERTDATE"].AsDateTime(),
                                                        .caption = text,
                                                        .message = text,
                                                        .employeeId = qryMaster["EMPLOYEEID"].AsInteger()});
}

// Saving

void TfrmCariKart::qryMasterAfterInsert() {
    qryMasterTYPE() = CustomerAndSupplierAccount;
    TfrmCardParaClass::qryMasterAfterInsert();
}

void TfrmCariKart::prepareSave() {
    if (qryMaster.State() == dsInsert)
        warnOfNamesakes();
    requireEInvoiceAddress();
    if (!BosKontrol(qryMaster))
        throw Abort();
    opensLedgerAccount_ = lacksLedgerAccount(qryMaster) && (TopluIslem || MsgSor("Muhasebe Hesap Kaydı Yapılsın mı?"));
    TfrmCardParaClass::prepareSave();
}

void TfrmCariKart::afterSave() {
    TfrmCardParaClass::afterSave();
    tmpActAdres.LoadFromDataSet(stored(tmpActAdres));
    if (offerLedgerAccountName(qryMaster))
        qryMaster.Requery();
}

void TfrmCariKart::warnOfNamesakes() {
    const QString taxNumber = qryMaster["TAXNO"].AsString();
    if (!taxNumber.isEmpty() && TableHasRecord("ACT", CompanyCond() + " AND TAXNO = :TAXNO", {taxNumber}))
        MsgUyar("Vergi Numarası Daha Önce Kullanılmış.");

    const Value namesake =
        db().scalar("SELECT ACTNO FROM ACT WHERE " + CompanyCond() + " AND ACTNAME = :NAME", qryMasterNAME().value());
    if (!namesake.isNull() &&
        !MsgSor("Bu Cari Ünvanında Başka Kayıt Var. Eminmisiniz?\r Cari Numarası : " + namesake.toString()))
        throw Abort();
}

void TfrmCariKart::requireEInvoiceAddress() {
    const auto isBlank = [this](const char* field) { return qryMaster[field].AsString().trimmed().isEmpty(); };
    if (isBlank("ACTNO") || !qryMaster["EFATURA"].AsBoolean())
        return;
    for (const char* field : {"CITY", "TOWN", "COUNTRY"}) {
        if (isBlank(field))
            refuseAt(qryMaster[field], "Şehir, İlçe, Ülke Alanlarıni Boş Geçemezsiniz!");
    }
}

void TfrmCariKart::TableSaveAllTemp() {
    if (std::exchange(opensLedgerAccount_, false))
        qryMaster["ACCID"] = MuhHesapEkle(qryMasterNO().AsString().trimmed(), qryMasterNAME().AsString().trimmed(),
                                          qryMaster["CURRCODE"].AsString(), 0);
    TfrmCardParaClass::TableSaveAllTemp();
    qryMaster["ADDRESSID"] = storeInvoiceAddress(qryMaster, stored(tmpActAdres));
}

void TfrmCariKart::qryMasterBeforePost() {
    if (Field& password = qryMaster["WEBPASS"]; password.changed())
        password = hashPassword(password.AsString());
    TfrmCardParaClass::qryMasterBeforePost();
    storeReconciliations(qryMaster, tmpActEvents);
}

// Deleting

bool TfrmCariKart::mayDelete() {
    if (!TableHasRecord("STOCKSCALES", CompanyCond() + " AND ACTID = :ID", {masterKey().value()}))
        return true;
    MsgUyar("Kantar Fişlerinde Bu Cari Var Silemezsiniz");
    return false;
}

void TfrmCariKart::BTNSilClick() {
    removedLedgerAccount_.clear();
    TfrmCardParaClass::BTNSilClick();
    if (const QString account = std::exchange(removedLedgerAccount_, {}); !account.isEmpty())
        MsgUyar("'" + account + "' Nolu Muhasebe Hesabı Silindi");
}

void TfrmCariKart::qryMasterBeforeDelete() {
    TfrmCardParaClass::qryMasterBeforeDelete();
    if (removeOwnLedgerAccount(qryMaster))
        removedLedgerAccount_ = qryMaster["ACCNO"].AsString() + " - " + qryMaster["ACCNAME"].AsString();
}

} // namespace kavrel
