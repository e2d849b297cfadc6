#include "admin/companies/companies.h"

#include "admin/companies/period_definitions.h"
#include "admin/users/users.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "forms/base/record_names.h"
#include "schema/builtin/company_rows.h"

namespace kavrel {
namespace {

constexpr int CodeLength = 30;

using Cells = std::vector<std::pair<QString, Value>>;

bool isCodeTaken(const QString& code, int exceptId = 0) {
    return TableHasRecord("COMPANY", "COMPANYNO = :NO AND COMPANYID <> :ID", {code, exceptId});
}

void checkPeriod(const DataSet& period) {
    const int companyId = period["PARENTID"].AsInteger();
    if (period.State() == dsInsert) {
        if (!TableHasRecord("COMPANY", "COMPANYID = :ID AND COMPANYTYPE = :TYPE", {companyId, TypeCompany}))
            throw Error("Dönemin şirketini seçiniz.");
        if (hasPeriod(companyId))
            throw Error("İlgili şirkete ait dönem tanımı yapılmış!");
        if (period["STARTDATE"].IsNull() || period["FINISHDATE"].IsNull())
            throw Error("Lütfen Dönem Başlangıç ve Bitiş tarihlerini giriniz!");
    }
    if (!period["FINISHDATE"].IsNull() && period["FINISHDATE"].AsDate() < period["STARTDATE"].AsDate())
        throw Error("Dönemin bitiş tarihi başlangıç tarihinden önce olamaz.");
}

void insertCompanyRow(const Cells& cells) {
    TupQuery row("SELECT * FROM COMPANY WHERE 0 = 1");
    row.Append();
    row["STATUS"] = StatusOpen;
    for (const auto& [column, value] : cells)
        row[column] = value;
    checkCompanyRow(row);
    DNTableBeforePostEvent(row);
    row.Post();
    linkAdministrator(row);
}

} // namespace

PeriodKey createCompany(const NewCompany& company) {
    const int companyId = newCompanyId();
    const PeriodKey key{companyId, firstPeriodIdOf(companyId)};
    inTransaction([&] {
        Cells cells = company.details;
        cells.insert(cells.end(), {{"COMPANYID", key.companyId},
                                   {"COMPANYTYPE", TypeCompany},
                                   {"COMPANYNO", company.code},
                                   {"COMPANYNAME", company.name},
                                   {"CURRCODE", company.currency}});
        insertCompanyRow(cells);

        const QString periodCode =
            company.periodCode.isEmpty() ? suggestedPeriodCode(company.code, company.start.year()) : company.periodCode;
        insertCompanyRow({{"COMPANYID", key.periodId},
                          {"COMPANYTYPE", TypePeriod},
                          {"PARENTID", key.companyId},
                          {"COMPANYNO", periodCode},
                          {"COMPANYNAME", company.name},
                          {"STARTDATE", company.start},
                          {"FINISHDATE", company.finish}});
        giveStandardDefinitions(key);
        schema::addBuiltInCompanyRows(db());
    });
    return key;
}

bool anyCompanyIsReady() { return TableHasRecord("COMPANY", "COMPANYTYPE = :TYPE", {TypePeriod}); }

bool hasPeriod(int companyId) { return companyId > 0 && TableHasRecord("COMPANY", "PARENTID = :ID", {companyId}); }

int newCompanyId() {
    const auto draw = [] { return GetMaxId("COMPANY", "COMPANYID"); };
    int id = draw();
    // Another workstation may draw between the two.
    for (int next = draw(); next != firstPeriodIdOf(id); next = draw())
        id = next;
    return id;
}

QString suggestedPeriodCode(const QString& companyCode, int year) {
    const QString code = QString::number(year);
    return isCodeTaken(code) ? companyCode.left(CodeLength - code.size() - 1) + u'-' + code : code;
}

void checkCompanyRow(DataSet& row) {
    const int type = row["COMPANYTYPE"].AsInteger();
    const int id = row["COMPANYID"].AsInteger();
    const QString code = row["COMPANYNO"].AsString();
    const bool isNew = row.State() == dsInsert;

    if (type == TypePeriod) {
        checkPeriod(row);
    } else if (type == TypeCompany) {
        if (row["CURRCODE"].AsString().isEmpty())
            throw Error("Para Birimini Boş Geçemezsiniz");
        row["PARENTID"] = 0;
    } else {
        throw Error("Kaydın tipini seçiniz: Şirket ya da Dönem.");
    }
    if (code.trimmed().isEmpty())
        throw Error("Kodu Boş Geçemezsiniz");
    if (isNew && TableHasRecord("COMPANY", "COMPANYID = :ID", {id}))
        throw Error(QString::number(id) + " Referans Nolu Şirket Tanımlı");
    if (isCodeTaken(code, isNew ? 0 : id))
        throw Error(code + " Nolu Şirket Tanımlı");
}

void linkAdministrator(const DataSet& row) {
    if (const int administrator = userIdOf(AdministratorCode))
        assignPeriod({row["PARENTID"].AsInteger(), row["COMPANYID"].AsInteger()}, administrator);
}

} // namespace kavrel
