#include "documents/slips/closing_transfers.h"

#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/documents/document_kinds.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "documents/saving/kind_rules.h"

namespace kavrel {
namespace {

constexpr int CashTransferMovement = 3536; ///< "Kasa Virman", of group 35

/// One movement of the slip on one box, in the slip's currency.
void writeMovement(const TRootRecord& slip, const DataSet& source, bool credits) {
    const DataSet& header = *slip.TableMaster;
    const double amount = source["TOTAL"].AsFloat(), inCurrency = source["CURRTOTAL"].AsFloat();
    TupQuery movement("SELECT * FROM CASHTRANS WHERE 0 = 1");
    movement.Append();
    movement["CASHID"] = source["CASHID"].value();
    movement["TRANSTYPE"] = CashTransferMovement;
    movement["TRANSDATE"] = slip.TransDate.date();
    movement["DESCRIPTION"] = source.has("DESCRIPTION") ? source["DESCRIPTION"].value() : header["DESCRIPTION"].value();
    movement["DEBIT"] = credits ? 0 : amount;
    movement["CURRDEBIT"] = credits ? 0 : inCurrency;
    movement["CREDIT"] = credits ? amount : 0;
    movement["CURRCREDIT"] = credits ? inCurrency : 0;
    for (const char* currency : {"CURRCODE", "CURREXC", "CURRDATE"})
        movement[currency] = header[currency].value();
    movement["ROOT"] = kind::CashTransfer;
    movement["ROOTID"] = slip.RootId;
    movement["ROOTRECEIPTNO"] = slip.RootNo;
    if (!credits)
        movement["ROOTRECEIPTITEMNO"] = source["ITEMNO"].value();
    TableMaxValue(movement, "CASHTRANS", "ITEMNO;TRANSDATE;CASHID");
    DNTableBeforePostEvent(movement);
    movement.Post();
}

/// A transfer slip that posts by its own rule is a closing's: the source box pays out what the lines' boxes take in.
void postClosingTransfer(const TRootRecord& written, const DocumentInSave&) {
    writeMovement(written, *written.TableMaster, true);
    for (DataSet& line : *written.TableDetail)
        writeMovement(written, line, false);
}

/// A transfer slip takes its number as its document number, as its screen gives it, whoever writes it.
const KindRulesRegistration closingTransfers{{.kinds = {kind::CashTransfer},
                                              .documentNoFromNumber = true,
                                              .posts = postClosingTransfer,
                                              .postsWhenAsked = true}};

} // namespace

void postAsClosingTransfer(DocumentDraft& slip) { slip.posting = PostingMode::Own; }

bool isClosingTransfer(int slipId) {
    return TableHasRecord("CASHTRANS T",
                          "T.COMPANYID = :CI AND T.CPERIODID = :CPI AND T.ROOT = :ROOT AND T.ROOTID = :ID AND "
                          "T.CREDIT > 0 AND T.CASHID = (SELECT H.CASHID FROM CASHRECEIPT H WHERE "
                          "H.COMPANYID = T.COMPANYID AND H.CPERIODID = T.CPERIODID AND H.RECEIPTID = T.ROOTID)",
                          {session().CompanyId, session().CPeriodId, kind::CashTransfer, slipId});
}

} // namespace kavrel
