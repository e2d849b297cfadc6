#pragma once

#include <QDate>
#include <QString>

/// Single facts about the current company's cards, and defaults for new rows.
namespace kavrel {

class DataSet;
class TupQuery;

/// The name of the stock's main unit (0) or of its first, second... further unit; empty when it has no such unit.
QString GetStokUnitName(int Stockid, int KacinciUnit);
/// Whether postings to the ledger account need a cost centre.
bool AccCostCenterReq(int AccID);
/// The employee with the department and its cost centre; good until the next call.
TupQuery& GetPerBilgi(int Employeeid);
int GetBankParentId(int bankId);
int GetBankParentBillId(int bankId);

/// The next number of the day: yymmdd and a running count, from 0001.
QString GetKartLastNoTarih(const QString& DosyaAdi, const QString& AlanAdi, QDate Tarih);
/// Gives the row being edited the system currency, the rate 1, and today as the rate's date.
void SetDefaulCurrValue(DataSet& VData);

/// Today's exchange rates in one line, for the main window's information panel.
QString GetInformationPanel();

} // namespace kavrel
