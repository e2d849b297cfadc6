#include "core/lookups/typed_codes.h"

#include "core/data/field_copy.h"
#include "core/ledger/account_rules.h"
#include "core/log/log.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_ports.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"

namespace kavrel {
namespace {

constexpr const char* cardParts[] = {"ID", "NO", "NAME"};
constexpr auto notFoundText = "Tanımlı Kayıt Bulunamadı.";

/// The definitions whose missing card the user is offered to create on the spot.
const QStringList creatableCards{"ACCID", "ACTID", "STOCKID", "CASHID", "BANKID", "EXPREVID", "FIXTUREID", "PROJECTID"};

constexpr int IncomeType = 800;
constexpr int ExpenseType = 801;

/// An income or expense card made from an invoice line gets the type that suits the invoice.
constexpr struct {
    int formCode;
    int cardType;
} typesByInvoice[] = {
    {formcode::SalesInvoice, IncomeType},
    {formcode::SalesReturn, IncomeType},
    {formcode::PurchaseInvoice, ExpenseType},
    {formcode::PurchaseReturn, ExpenseType},
};

QString textIn(const DataSet& row, const QString& field) { return FieldValueOrDefault(row, field, Null).toString(); }

QString kindOfLine(const DataSet& line) { return textIn(line, "ACTIONCODE").trimmed(); }

/// The key field's change handler is the form's look-up: it fills the key and its companions, or empties them.
void storeAndLookUp(Field& field, const Value& typed) {
    Field& key = keyFieldOf(field);
    field = typed.toString().isEmpty() ? Null : typed;
    if (&key == &field)
        return;
    try {
        key.OnChange(field);
    } catch (const Abort&) {
        // The handler has told the user what it refuses.
    } catch (const Error& error) {
        logFailure("ExLookUpControlChange : ", error);
    }
}

bool isParentAccount(const Field& field, const QString& typed) {
    const DataSet& row = field.dataSet();
    const DataScreen* screen = screenOf<DataScreen>(row);
    const bool isOwnKey = screen && sameName(row.Name, "qryMaster") && screen->MasterAutoIncName == field.KeyFields;
    const bool takesAccount =
        field.KeyFields == "ACCID" || (field.KeyFields == "CARDID" && formCodeOf(row) == formcode::GeneralSlip);
    return takesAccount && !isOwnKey && MuhHesapAltVarmi(typed);
}

/// The name for a ledger account that belongs to the row's card; empty when the row has no card.
QString accountNameFor(const DataSet& row) {
    for (const char* field : {"ACTNAME", "BANKNAME", "STOCKNAME", "CASHNAME", "EXPREVNAME"}) {
        if (const QString name = textIn(row, field); !name.isEmpty())
            return name;
    }
    return {};
}

void offerLedgerAccount(Field& field, const QString& typed) {
    DataSet& row = field.dataSet();
    if (!MsgSor("Muhasebe Kodu Bulunamadı Tanımlansın mı?"))
        return;
    const int unitId = FieldValueOrDefault(row, "UNITID", 0).toInt();
    row["ACCID"] = MuhHesapEkle(typed, accountNameFor(row), textIn(row, "CURRCODE"), unitId);
    field = typed;
}

void requireRightToAdd(int formCode) {
    requireRight(formCode, RightRun);
    requireRight(formCode, RightAdd);
}

TDefaultValues defaultsForNewCard(const DataSet& line) {
    for (const auto& invoice : typesByInvoice) {
        if (kindOfLine(line) == "EXPREV" && formCodeOf(line) == invoice.formCode)
            return {{.FieldName = "EXPREVTYPE", .DefaultValues = {invoice.cardType}}};
    }
    return {};
}

void createCard(Field& field, const QString& typed) {
    const QString formName = lookupDefinition(field).formname;
    if (formName.isEmpty())
        return;
    requireRightToAdd(GetFormTag(formName));
    dispatcher().RefId = 0;
    const Value saved =
        ExecuteFormNewRecord(formName, field.LookupResultField, typed, defaultsForNewCard(field.dataSet()));
    // Names need not be unique, so a card made for a name is taken by its id.
    if (dispatcher().RefId > 0)
        keyFieldOf(field) = dispatcher().RefId;
    else
        storeAndLookUp(field, saved);
}

void createGrade(Field& field, const QString& typed) {
    requireRightToAdd(formcode::StockGrades);
    const Field& stock = field.dataSet()[field.KeyFields == "GRADEIDLOSS" ? "STOCKIDLOSS" : "STOCKID"];
    stockGrades->InsertStokGradeId(stock.AsInteger(), typed);
    storeAndLookUp(field, typed);
}

void handleUnknownCode(Field& field, const QString& typed) {
    if (field.KeyFields == "ACCID" && !accountNameFor(field.dataSet()).isEmpty())
        return offerLedgerAccount(field, typed);
    if (session().pastingFromExcel)
        return;
    const bool isGrade = field.LookupKeyFields == "GRADEID" && field.LookupResultField == "GRADENAME";
    if (!isGrade && !creatableCards.contains(field.LookupKeyFields)) {
        MsgUyar(notFoundText);
    } else if (AskYesNo(QString(notFoundText) + " Yeni Kayıt Açılsın mı?", false)) {
        if (isGrade)
            createGrade(field, typed);
        else
            createCard(field, typed);
    }
}

} // namespace

Value LookUpControlChange(Field& field, const Value& typed) {
    DataSet& row = field.dataSet();
    if (row.Tag == TagFilledByCode || !row.editing())
        return typed;
    Field& target = IslemTipineGoreAlanDegistir(field);
    const QString text = typed.toString();

    if (isParentAccount(target, text)) {
        MsgUyar("Alt Hesap Var. Üst Hesap Seçemezsiniz!");
        storeAndLookUp(target, Null);
    } else {
        storeAndLookUp(target, typed);
        if (!text.isEmpty() && target.AsString().isEmpty() && row.editing())
            handleUnknownCode(target, text);
    }
    if (row.editing())
        IslemTipiAlanlariniEsitle(target);
    return target.value();
}

void LookUpControlChange(Field& field) { LookUpControlChange(field, Value(field.value())); }

Field& IslemTipineGoreAlanDegistir(Field& Fld) {
    const QString kind = kindOfLine(Fld.dataSet());
    for (const char* part : cardParts) {
        if (!kind.isEmpty() && sameName(Fld.FieldName(), QString("CARD") + part))
            return Fld.dataSet()[kind + part];
    }
    return Fld;
}

void IslemTipiAlanlariniEsitle(Field& Fld) {
    DataSet& line = Fld.dataSet();
    if (!IslemTipiAlanimi(Fld) || !line.editing())
        return;
    for (const char* part : cardParts) {
        Field* generic = line.FindField(QString("CARD") + part);
        if (generic && generic->value() != line[kindOfLine(line) + part].value())
            *generic = line[kindOfLine(line) + part];
    }
}

bool IslemTipiAlanimi(const Field& Fld) { return !GetIslemTipiAlanAdi(Fld).isEmpty(); }

QString GetIslemTipiAlanAdi(const Field& Fld) {
    const QString kind = kindOfLine(Fld.dataSet());
    for (const char* part : cardParts) {
        if (!kind.isEmpty() && sameName(Fld.FieldName(), kind + part))
            return QString("CARD") + part;
    }
    return {};
}

} // namespace kavrel
