#include "finance/banks/credit_instalments.h"

#include "platform/data/memory_data.h"

namespace kavrel {

CreditTerms creditTermsOf(const DataSet& account) {
    return {.drawn = account["CREDITDATE"].AsDate(),
            .principal = account["CREDITAMOUNT"].AsFloat(),
            .ratePer30Days = account["CREDITRATE"].AsFloat(),
            .instalments = account["INSTCOUNT"].AsInteger(),
            .periodDays = account["REFOUNDPERIOD"].AsInteger(),
            .kkdf = account["RATEKKDF"].AsFloat(),
            .bsmv = account["RATEBSMV"].AsFloat()};
}

void fillCreditPlan(TupMemoryData& instalments, const DataSet& account, const CreditTerms& terms) {
    instalments.EmptyTable();
    for (const CreditInstalment& due : creditPlan(terms)) {
        instalments.Append();
        instalments["COMPANYID"] = account["COMPANYID"];
        instalments["BANKID"] = account["BANKID"];
        instalments["ITEMNO"] = due.number;
        instalments["STATUS"] = InstalmentOpen;
        instalments["CREDITRATE"] = terms.ratePer30Days;
        instalments["RATEKKDF"] = terms.kkdf;
        instalments["RATEBSMV"] = terms.bsmv;
        instalments["PAYMENTDATE"] = due.due;
        instalments["CURRTOTAL"] = due.amount;
        instalments["CURRCODE"] = account["CURRCODE"];
        instalments["INTERESTTOTAL"] = due.interest;
        instalments["TOTALKKDF"] = due.kkdf;
        instalments["TOTALBSMV"] = due.bsmv;
        instalments["REMCURRTOTAL"] = due.remaining;
        instalments.Post();
    }
}

bool hasClosedInstalment(const DataSet& instalments) {
    for (int row = 0; row < instalments.rowCount(); ++row)
        if (instalments.valueAt(row, instalments["STATUS"]).toInt() == InstalmentClosed)
            return true;
    return false;
}

bool currentInstalmentIsOpen(const DataSet& instalments) {
    return !instalments.IsEmpty() && instalments["STATUS"].AsInteger() == InstalmentOpen;
}

void fillInstalmentTransfer(DataSet& header, DataSet& lines, const DataSet& account, const DataSet& instalments) {
    header["CURRCODE"] = account["CURRCODE"];
    header["CURRDATE"] = instalments["PAYMENTDATE"];
    header["BANKID"] = account["BANKID"];
    lines.Append();
    lines["BANKID"] = account["PARENTBILLID"];
    lines["CURRTOTAL"] = instalments["CURRTOTAL"];
    lines["TOTAL"] = instalments["CURRTOTAL"];
    lines["BANKCREDITPERITEMNO"] = instalments["ITEMNO"];
    lines.Post();
}

void closeInstalment(DataSet& instalments, int itemNo, int receiptId) {
    if (!instalments.Locate("ITEMNO", itemNo))
        return;
    instalments.Edit();
    instalments["BANKRECEIPTID"] = receiptId;
    instalments["STATUS"] = InstalmentClosed;
    instalments.Post();
}

} // namespace kavrel
