// What hangs on the record of a card form: its accounting voucher, attached documents, note and printouts.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/data/standard_columns.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "core/messages/small_windows.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/base/record_checks.h"
#include "forms/cards/card_form.h"
#include "forms/cards/user_fields.h"

namespace kavrel {
namespace {

QString shortNameOf(const QString& view) {
    const QString table = GetOrgTblName(view);
    const QString name = table.isEmpty() ? table : GetTableShortName(table);
    return name.isEmpty() ? table : name;
}

/// The statement that reads a header's stored row by its key, with the header's field of each column: made once
/// for the header's fields and the table's definition.
struct StoredRow {
    const DataSet* header = nullptr;
    quint64 fieldsStamp = 0;
    std::shared_ptr<const sql::TableInfo> table;
    QString text;
    std::vector<Field*> fields, keys;
};

/// Null when the header's table is not known on its connection, or the header lacks a column of its key.
const StoredRow* storedRowOf(TupQuery& header, const QString& tableName) {
    thread_local StoredRow kept;
    std::shared_ptr<const sql::TableInfo> table =
        tableName.isEmpty() ? nullptr : header.connection().tableInfo(tableName);
    if (!table || table->primaryKey.isEmpty())
        return nullptr;
    // A stamp is never the same for two datasets, nor for two lists of fields of one.
    if (kept.header == &header && kept.fieldsStamp == header.fieldsStamp() && kept.table == table)
        return &kept;
    StoredRow row{.header = &header, .fieldsStamp = header.fieldsStamp(), .table = table};
    QStringList columns, conditions;
    for (const sql::Column& column : table->columns) {
        if (Field* field = header.FindField(column.name); field && field->FieldKind == fkData) {
            columns << '[' + column.name + ']';
            row.fields.push_back(field);
        }
    }
    for (const QString& name : table->primaryKey) {
        Field* field = header.FindField(name);
        if (!field)
            return nullptr;
        conditions << QString("[%1] = :%1").arg(name);
        row.keys.push_back(field);
    }
    row.text =
        QString("SELECT %1 FROM %2 WHERE %3").arg(columns.join(", "), checkedName(tableName), conditions.join(" AND "));
    kept = std::move(row);
    return &kept;
}

} // namespace

// Vouchers

bool TfrmUpKartForm::MuhasebeFisiVar(bool shwmsg, const std::vector<sql::Connection::Batch>& followedBy) {
    if (!qryMaster.has("ACCCHECK"))
        return false;
    // Just after its save, whose rows the details hold, the record's header tells.
    if (!qryMaster.editing())
        readMaster(isDetailPageShown() ? masterKey().AsInteger() : listKey(), detailsAsStored_ && isDetailPageShown(),
                   followedBy);
    const bool hasVoucher = qryMaster["ACCCHECK"].AsBoolean();
    if (!hasVoucher && shwmsg)
        MsgUyar("Muhasebe Fişi Bulunamadı.");
    return hasVoucher;
}

void TfrmUpKartForm::MuhasebeFisiniGeriAl(const TRootRecord& document) {
    DetayKayitAc();
    if (qryMaster.editing())
        MessageAbort("Muhasebeleştirme İşlemi İçin Önce Kayıt İşlemi Yapınız");
    if (qryMaster.IsEmpty())
        MessageAbort(" " + Caption() + " : Dosyasında Kayıt Bulunamadı.");
    CheckTransDateInPeriod(qryMaster, MasterTblName);
    // Reading the record again would disturb a delete that is under way.
    if (OnDelete ? !qryMaster["ACCCHECK"].AsBoolean() : !MuhasebeFisiVar(true))
        return;
    YetkiKontrol(*this, btnMuhKayitSil, true);
    if (!TopluIslem && !MsgSor("Seçili İşlemin Muhasebe Fişi Silinsin mi?"))
        throw Abort();
    if (!isDetailPageShown())
        TableLoadAllTemp();
    try {
        transact(Name, [&] { postingUndo->deleteVoucher(document, masterKey().AsInteger(), qryMaster); });
    } catch (const Error& error) {
        MsgUyar("Muhasebe Kaydı Silme Sırasında Hata Oluştu. Hata : \r" + error.message());
        throw ReportedFailure(error);
    }
    if (!OnDelete)
        MuhasebeEntSonu();
}

void TfrmUpKartForm::MuhasebeEntSonu() {
    const int key = isDetailPageShown() ? masterKey().AsInteger() : listKey();
    FindMasterKeyValue = key;
    MasterListRun = true;
    if (!isDetailPageShown() && !TopluIslem)
        qryMasterListReOpen(key);
    // Making or taking back a voucher changes the document's header alone, and its details have just been read for
    // it.
    const bool shown = isDetailPageShown() && qryMaster.Active() && masterKey().AsInteger() == key;
    if (!shown || !takeVoucherMark())
        readMaster(key, shown);
    SetButtons();
}

/// The voucher writes its mark, its key and the time of the change on the header. When the stored row differs from
/// the one shown in nothing else, the header takes these without reading its view again, and hears of them as of a
/// reading: its details of those fields, and the handlers of the scroll, which read what another workstation may have
/// changed meanwhile. Anything else that differs, as another workstation's save of the record, reads it all again.
bool TfrmUpKartForm::takeVoucherMark() {
    static const QStringList marks{"ACCCHECK", "ACCRECEIPTID", "EDITDATE"};
    // What the record heard of while the voucher's commit was awaited stands where nothing asked the server there.
    voucherMarkBefore_.clear();
    const bool heardMeanwhile = std::exchange(voucherMarkHeard_, false) && !db().refusedWhileCommitting();
    const StoredRow* stored = storedRowOf(qryMaster, GetOrgTblName(MasterTblName));
    if (!stored || qryMaster.editing() || qryMaster.rowCount() != 1)
        return false;
    Values key;
    for (const Field* field : stored->keys) {
        if (field->IsNull())
            return false;
        key.push_back(field->value());
    }
    db().readAhead(readingsOfVoucherMark());
    const sql::Outcome read = qryMaster.connection().run(stored->text, key);
    if (read.results.empty() || read.results.front().rows.size() != 1)
        return false;
    const Values& row = read.results.front().rows.front();
    std::vector<std::pair<Field*, Value>> marked;
    for (size_t column = 0; column < stored->fields.size(); ++column) {
        Field& field = *stored->fields[column];
        if (const Value& held = field.value(); held.kind() == row[column].kind() && held == row[column])
            continue;
        if (!marks.contains(field.FieldName(), Qt::CaseInsensitive))
            return false;
        marked.emplace_back(&field, row[column]);
    }
    const bool onlyTheTime = std::ranges::all_of(marked, [](const auto& field) {
        return field.first->FieldName().compare("EDITDATE", Qt::CaseInsensitive) == 0;
    });
    if (heardMeanwhile && onlyTheTime) {
        qryMaster.takeStored(marked);
        return true;
    }
    hearOfVoucherMark(marked);
    return true;
}

/// The record's fields take the values, and its controls and the handlers of the scroll hear of them as of a reading.
void TfrmUpKartForm::hearOfVoucherMark(const std::vector<std::pair<Field*, Value>>& marked) {
    const Override reading(OnMasterReOpen, true);
    qryMaster.takeStored(marked);
    dsMaster.freeControls(); // the save held them until the record is read back
    qryMaster.AfterScroll(qryMaster);
    const Override reusing(KeepsLoadedTempTables, true);
    OnAfterScroll(qryMaster);
}

void TfrmUpKartForm::takeVoucherMarkMeanwhile(int voucherId) {
    voucherMarkBefore_.clear();
    voucherMarkHeard_ = false;
    if (!isDetailPageShown() || !qryMaster.Active() || qryMaster.editing() || qryMaster.rowCount() != 1)
        return;
    Field* posted = qryMaster.FindField("ACCCHECK");
    Field* voucher = qryMaster.FindField("ACCRECEIPTID");
    if (!posted || !voucher || posted->FieldKind != fkData || voucher->FieldKind != fkData)
        return;
    voucherMarkBefore_ = {{posted, posted->value()}, {voucher, voucher->value()}};
    // As the record's reading gives them from the table.
    hearOfVoucherMark({{posted, Value(true)}, {voucher, Value(voucherId)}});
    voucherMarkHeard_ = true;
}

void TfrmUpKartForm::putVoucherMarkBack() {
    voucherMarkHeard_ = false;
    if (const auto before = std::exchange(voucherMarkBefore_, {}); !before.empty() && !qryMaster.editing())
        hearOfVoucherMark(before);
}

std::vector<sql::Connection::Batch> TfrmUpKartForm::readingsOfVoucherMark() {
    const StoredRow* stored =
        isDetailPageShown() && qryMaster.Active() ? storedRowOf(qryMaster, GetOrgTblName(MasterTblName)) : nullptr;
    if (!stored || qryMaster.editing() || qryMaster.rowCount() != 1 || &qryMaster.connection() != &db())
        return {};
    Values key;
    for (const Field* field : stored->keys) {
        if (field->IsNull())
            return {};
        key.push_back(field->value());
    }
    std::vector<sql::Connection::Batch> readings{{stored->text, key}};
    std::ranges::move(readingsAfterVoucher(), std::back_inserter(readings));
    return readings;
}

// Documents and notes

void TfrmUpKartForm::BTNDocumentsClick() {
    DetayKayitAc();
    if (qryMaster.State() == dsInsert || qryMaster.IsEmpty())
        return;
    YetkiKontrol(*this, BTNDocuments, true);
    qryDocuments.open(MasterTblName, masterKey().value());
    attachedDocuments->dokumanGirisi(qryMaster, qryDocuments);
}

void TfrmUpKartForm::qryDocumentsBeforePost() {
    if (qryDocuments["DESCRIPTION"].AsString().isEmpty() && qryDocuments["DOCUMENTPATH"].AsString().isEmpty()) {
        qryDocuments.Cancel();
        throw Abort();
    }
    qryDocuments["ROOT"] = MasterTblName;
    qryDocuments["ROOTID"] = masterKey();
    DNTableBeforePostEvent(qryDocuments);
    TableMaxValue(qryDocuments, "DOCUMENTS", "ITEMNO;ROOT;ROOTID");
}

void TfrmUpKartForm::GetNotes(int NoteId) {
    DataSet* notes = storedNotes();
    if (!notes)
        return;
    const Value text = db().scalar("SELECT NOTES FROM NOTES WHERE NOTESID = :NOTESID", NoteId);
    notes->Edit();
    (*notes)["NOTES"] = text;
    TableMaxValue(*notes, "NOTES", "NOTESID");
}

// Printing

QString TfrmUpKartForm::Get_Master_TableName() { return shortNameOf(MasterTblName); }

QString TfrmUpKartForm::Get_Detail_TableName() { return shortNameOf(DetailTblName); }

PrintRequest TfrmUpKartForm::RaporEkraniHazirla() {
    DetayKayitAc();
    if (qryMaster.IsEmpty())
        throw Abort();
    YetkiKontrol(*this, BTNYaz, true);

    const auto equals = [table = GetOrgTblName(MasterTblName)](const QString& field, const QString& value) {
        return "{" + table + "." + field + "} =" + value;
    };
    const QString ofCompany =
        qryMaster.has("COMPANYID") ? equals("COMPANYID", session().CompanyIdText()) + " AND " : "";
    return {.formCode = Tag,
            .MasterTblName = Get_Master_TableName(),
            .DetailTblName = Get_Detail_TableName(),
            .MasterAutoIncName = MasterAutoIncName,
            .MasterDataSet = &qryMaster,
            .Formula = ofCompany + equals(ReportFormulaFields, qryMaster[ReportFormulaFields].AsString()),
            .Total = TotalToStrFld.isEmpty() ? 0 : qryMaster[TotalToStrFld].AsFloat(),
            .EkranTipi = storedLines() ? "F" : "K"};
}

bool TfrmUpKartForm::hasPrintouts() {
    if (printouts_ < 0)
        printouts_ = TableHasRecord("REPORTSCR", "FORMID = :FORMID", {Tag}) ? 1 : 0;
    return printouts_ > 0;
}

void TfrmUpKartForm::BTNYazClick() {
    if (InKaydet)
        return;
    DetayKayitAc();
    if (!userFields_->allows(UserEvent::BeforePrint))
        throw Abort();
    const PrintRequest request = RaporEkraniHazirla();
    recordPrinter->chooseAndPrint(request);
}

void TfrmUpKartForm::miKayitYazdirClick(bool preview) {
    if (InKaydet || qryMaster.editing())
        return;
    const PrintRequest request = RaporEkraniHazirla();
    const int documentType = FieldValueOrDefault(qryMaster, "RECEIPTTYPE", 0).toInt();
    const QString report = documentType > 0 ? GetDocumentTypeValue(documentType, "REPORTNAME").toString() : QString();
    recordPrinter->printAtOnce(request, report, preview);
}

// Definition windows

void TfrmUpKartForm::miFirmaTanimliAlanlarClick() { cardCustomiser->defineFields(*this); }

void TfrmUpKartForm::miOndegerDuzenle(bool ofMaster) {
    ExecuteForm(nullptr, QString("frmOndeger_%1").arg(Tag), ofMaster ? Tag : 0);
}

void TfrmUpKartForm::ShowReopenFormWarning() {
    MsgUyar("Kullanıcı Tanımlı Alan/Tablo değişiklikleri, formu kapatıp tekrar açmanızı gerektiriyor.\r\n"
            "Form Kapatıldıktan sonra tekrar açınız!");
}

} // namespace kavrel
