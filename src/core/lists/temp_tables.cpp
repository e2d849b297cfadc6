#include "core/lists/temp_tables.h"

#include "core/components/db_routines.h"
#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/messages/translation.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/text/text.h"

#include <array>

namespace kavrel {
namespace {

void clearTarget(DataSet& target, bool emptiesMemory) {
    if (auto* memory = dynamic_cast<TupMemoryData*>(&target); memory && emptiesMemory)
        return memory->EmptyTable();
    SetFieldListReadOnlyFalse(target);
    auto* query = dynamic_cast<TupQuery*>(&target);
    if (query && screenOf<CardScreen>(target))
        DetaySil(*query, target.Owner()->get<DataSet>("qryMaster"));
}

/// The fields of the target with the names of the source's, in the source's order. A form copies between the same few
/// datasets at each save, so the answers are kept while the fields of both stay the same: their stamps change whenever
/// a field comes, goes or is renamed, and two datasets never share one.
const std::vector<std::pair<Field*, Field*>>& fieldsOfSameNames(const DataSet& source, const DataSet& target) {
    struct Kept {
        const DataSet* source = nullptr;
        quint64 sourceStamp = 0;
        const DataSet* target = nullptr;
        quint64 targetStamp = 0;
        std::vector<std::pair<Field*, Field*>> pairs;
    };
    thread_local std::array<Kept, 16> kept;
    thread_local size_t next = 0;
    for (const Kept& each : kept) {
        if (each.source == &source && each.sourceStamp == source.fieldsStamp() && each.target == &target &&
            each.targetStamp == target.fieldsStamp())
            return each.pairs;
    }
    Kept& made = kept[next];
    next = (next + 1) % kept.size();
    made = {&source, source.fieldsStamp(), &target, target.fieldsStamp(), {}};
    for (Field* from : source.Fields()) {
        if (Field* to = target.FindField(from->FieldName()))
            made.pairs.emplace_back(from, to);
    }
    return made.pairs;
}

/// Appends the records of one dataset to another.
class RecordCopy {
public:
    /// `quietly`: the calculated fields of the target, whose controls are disabled while it is filled, are worked out
    /// only where a handler of it could see them, and once each record is complete.
    RecordCopy(DataSet& source, DataSet& target, bool quietly = false)
        : source(source), target(target), quietly(quietly), lastItemNo(highestItemNo()) {
        // Most of a form's memory tables are empty on a save: their fields need not be matched.
        if (source.IsEmpty())
            return;
        for (const auto& [from, to] : fieldsOfSameNames(source, target)) {
            if (from->InUpdate)
                pairs.emplace_back(from, to);
        }
    }

    /// Whether every field of every record could be assigned.
    bool run() {
        const Override filling(target.Tag, TagFilledByCode);
        const bool showsProgress = source.Tag == TagShowProgress;
        if (showsProgress)
            ProgressShow({.caption = progressCaption, .data = &source});
        for (source.First(); !source.Eof() && !(showsProgress && ProgressStopRequested()); source.Next()) {
            appendRecord();
            if (showsProgress)
                ProgressStep(progressCaption, source.RecNo(), &source);
        }
        if (showsProgress)
            ProgressClose();
        return complete;
    }

private:
    static constexpr auto progressCaption = "Liste oluşturuluyor...";

    int highestItemNo() const {
        const Field* itemNo = source.FindField("ITEMNO");
        if (!itemNo)
            return 0;
        int highest = source.RecordCount();
        for (int row = 0; row < source.rowCount(); ++row)
            highest = std::max(highest, source.valueAt(row, *itemNo).toInt());
        return highest;
    }

    void appendRecord() {
        target.Append();
        if (quietly) {
            const DeferredCalculation once(target);
            for (const auto& [from, to] : pairs)
                copyField(*from, *to);
        } else {
            for (const auto& [from, to] : pairs)
                copyField(*from, *to);
        }
        if (dynamic_cast<TupQuery*>(&target)) {
            DNTableBeforePostEvent(target);
            if (Field* itemNo = target.FindField("ITEMNO"); itemNo && itemNo->AsInteger() == 0)
                *itemNo = nextItemNo();
        }
        target.Post();
    }

    void copyField(Field& from, Field& to) {
        try {
            AssignFieldValue(to, from);
        } catch (const Error&) {
            complete = false;
            MsgUyar(Format("%S - %S Alanı Atanamamıyor", {target.Name, to.FieldName()}));
        }
    }

    int nextItemNo() {
        if (auto* form = screenOf<LineCountingScreen>(target))
            return form->lineCounter = std::max(form->lineCounter, 0) + 1;
        return ++lastItemNo;
    }

    DataSet& source;
    DataSet& target;
    bool quietly;
    int lastItemNo;
    std::vector<std::pair<Field*, Field*>> pairs;
    bool complete = true;
};

bool differsIn(const DataSet& detail, const DataSet& header, const char* name) {
    return detail.has(name) && header.has(name) && detail[name].AsInteger() != header[name].AsInteger();
}

/// Whether the query reads the rows of this header, and so not those of another record.
bool selectsRowsOf(TupQuery& detail, const DataSet& header) {
    return std::ranges::all_of(detail.ParamNames(), [&](const QString& name) {
        const Field* field = header.FindField(name);
        return field && compareValues(detail.ParamByName(name), field->value()) == 0;
    });
}

/// The queries whose stored rows, under the parameters that they have now, the open transaction has deleted.
struct DeletedRows {
    int transaction = 0;
    std::vector<std::pair<const TupQuery*, Values>> queries;
};

DeletedRows& deletedRows() {
    static DeletedRows deleted;
    return deleted;
}

Values parametersOf(TupQuery& query) {
    Values values;
    for (const QString& name : query.ParamNames())
        values.push_back(query.ParamByName(name));
    return values;
}

bool deletedInThisTransaction(TupQuery& query) {
    const DeletedRows& deleted = deletedRows();
    if (!InTransaction() || deleted.transaction != session().TransactionId)
        return false;
    const Values parameters = parametersOf(query);
    return std::ranges::any_of(deleted.queries,
                               [&](const auto& each) { return each.first == &query && each.second == parameters; });
}

void rememberDeleted(TupQuery& query) {
    DeletedRows& deleted = deletedRows();
    if (!InTransaction())
        return;
    if (deleted.transaction != session().TransactionId)
        deleted = {.transaction = session().TransactionId};
    std::erase_if(deleted.queries, [&](const auto& each) { return each.first == &query; });
    deleted.queries.emplace_back(&query, parametersOf(query));
}

void logFailedOpening(DataSet& data, qsizetype index, const Error& error) {
    if (auto* query = dynamic_cast<TupQuery*>(&data)) {
        WriteLog(QString("**Indice = %1 %2 SQL.Text\r\n%3").arg(QString::number(index), data.Name, query->SQL));
        const QStringList names = query->ParamNames();
        WriteLog(QString("Parameters Count=%1").arg(names.size()));
        for (qsizetype position = 0; position < names.size(); ++position) {
            WriteLog(
                QString("Parameters [%1] [%2]=[%3]")
                    .arg(QString::number(position), names[position], query->ParamByName(names[position]).toString()));
        }
        const sql::Address& address = query->connection().address();
        return logFailure(QString("**Dataset Açılamadı ? %1(%2)Connection=NIL mi ?\r\n"
                                  "Data Source=%3;Initial Catalog=%4;User ID=%5;Password{Hidden}\r\n")
                              .arg(data.ClassName(), data.Name, address.host, address.database, address.user),
                          error);
    }
    logFailure(
        QString("\r\n**Dataset Açılamadı ? (%1) %2(%3)\r\n").arg(QString::number(index), data.ClassName(), data.Name),
        error);
}

/// `LoadTempTable`, answering whether every field of every record could be assigned.
bool copyRecords(DataSet& Kaynak, DataSet& Hedef, bool Hedef_KayitlariSil, bool quietly = false) {
    if (!Kaynak.Active())
        return true;
    try {
        Vazgec(Hedef);
        Hedef.Open();
        const Quiet quietSource(Kaynak);
        const Quiet quietTarget(Hedef);
        Kaynak.CheckBrowseMode();
        clearTarget(Hedef, Hedef_KayitlariSil);
        return RecordCopy(Kaynak, Hedef, quietly).run();
    } catch (const Abort&) {
        Vazgec(Hedef);
        throw;
    } catch (const Error& error) {
        Vazgec(Hedef);
        const QString text = TranslateText("Kaydedilemedi. ") + '\r' + Hedef.Name + " - " + error.message();
        WriteLog(text);
        // Whoever handles a deadlock or a lost connection must still recognise it.
        if (const auto* failure = dynamic_cast<const SqlError*>(&error))
            throw SqlError(failure->kind, failure->number, text);
        throw Error(text);
    }
}

bool emptiesTarget(const DataSet& source) { return !sameName(source.Name, "qrySecilen"); }

/// The values of the visible rows, field by field, as a copy reads them.
Values valuesOf(const DataSet& data) {
    Values values;
    values.reserve(static_cast<size_t>(data.rowCount()) * data.Fields().size());
    for (int row = 0; row < data.rowCount(); ++row) {
        for (const Field* field : data.Fields())
            values.push_back(data.valueAt(row, *field));
    }
    return values;
}

/// Whether the data's visible rows hold `values`, as `valuesOf` gives them, without copying its own.
bool holdsValues(const DataSet& data, const Values& values) {
    if (values.size() != static_cast<size_t>(data.rowCount()) * data.Fields().size())
        return false;
    auto expected = values.begin();
    for (int row = 0; row < data.rowCount(); ++row) {
        for (const Field* field : data.Fields()) {
            const Value& held = data.valueAt(row, *field);
            if (held.kind() != expected->kind() || held != *expected)
                return false;
            ++expected;
        }
    }
    return true;
}

/// Whether copying would leave the target as it is: an empty source into a memory table that holds no record, not
/// even a filtered one, and is not being edited. A copy that shows its progress still shows it.
bool copiesNothing(const DataSet& source, const DataSet& target) {
    return source.Active() && source.IsEmpty() && !source.editing() && source.Tag != TagShowProgress &&
           emptiesTarget(source) && dynamic_cast<const TupMemoryData*>(&target) && target.Active() &&
           target.IsEmpty() && !target.editing() && !target.Filtered();
}

/// Leaves the source where a copy leaves it: on its last record, at its end.
void passOver(DataSet& source) {
    const Quiet quiet(source);
    source.CheckBrowseMode();
    for (source.First(); !source.Eof(); source.Next()) {
    }
}

} // namespace

void LoadTempTable(DataSet& Kaynak, DataSet& Hedef, bool Hedef_KayitlariSil) {
    copyRecords(Kaynak, Hedef, Hedef_KayitlariSil);
}

void SaveTempTable(DataSet& Kaynak, DataSet& Hedef) { LoadTempTable(Kaynak, Hedef, emptiesTarget(Kaynak)); }

void LoadedTempTables::load(DataSet& source, DataSet& target, bool reuse) {
    const auto known = std::ranges::find_if(copies, [&](const Copy& copy) { return copy.target.get() == &target; });
    // A copy that shows its progress, or adds to what the target holds, is made each time.
    const bool copiesAgain = !reuse || source.Tag == TagShowProgress || !emptiesTarget(source) || !source.Active();
    if (known != copies.end() && !copiesAgain && holds(*known, source, target))
        return passOver(source);
    if (known != copies.end())
        copies.erase(known);
    if (copiesNothing(source, target))
        passOver(source);
    else if (!copyRecords(source, target, emptiesTarget(source), dynamic_cast<const TupMemoryData*>(&target)) ||
             !source.Active() || !target.Active())
        return;
    copies.push_back({.source = &source,
                      .target = &target,
                      .sourceFields = source.fieldsStamp(),
                      .sourceRows = source.rowCount(),
                      .sourceValues = valuesOf(source)});
}

void LoadedTempTables::settle() {
    for (Copy& copy : copies) {
        if (!copy.targetRevision && copy.target)
            copy.targetRevision = copy.target->revision();
    }
}

bool LoadedTempTables::holds(const Copy& copy, DataSet& source, const DataSet& target) const {
    // A table whose controls follow it would hear of a copy at once; held, it hears of both alike once it is free.
    return copy.source.get() == &source && copy.targetRevision == target.revision() && target.Active() &&
           !target.editing() && target.ControlsDisabled() && copy.sourceFields == source.fieldsStamp() &&
           copy.sourceRows == source.rowCount() && !source.editing() && holdsValues(source, copy.sourceValues);
}

void DetaySil(TupQuery& Detay, DataSet& Baslik) {
    if (!Detay.Owner() || !Detay.Owner()->FindComponent(QStringLiteral("tmp").append(QStringView(Detay.Name).mid(3))))
        return;
    // Nothing is stored under the key of a header that is not stored itself, and rows that this transaction has
    // deleted are not there to be read again.
    if (Detay.IsEmpty() && (Baslik.State() == dsInsert || deletedInThisTransaction(Detay)) &&
        selectsRowsOf(Detay, Baslik))
        return;
    DNDBRequery(Detay);
    if (!selectsRowsOf(Detay, Baslik))
        return;
    for (int row = Detay.rowCount() - 1; row >= 0; --row) {
        Detay.moveTo(row);
        if (!differsIn(Detay, Baslik, "COMPANYID") && !differsIn(Detay, Baslik, "CPERIODID"))
            Detay.Delete();
    }
    if (Detay.BatchUpdates)
        Detay.UpdateBatch();
    rememberDeleted(Detay);
}

void SetFieldListReadOnlyFalse(DataSet& Dosya) {
    for (Field* field : Dosya.Fields())
        field->ReadOnly = false;
}

void OpenAllTable(const std::vector<DataSet*>& TableList) {
    for (qsizetype index = 0; index < std::ssize(TableList); ++index) {
        DataSet& data = *TableList[index];
        if (data.Tag != 0 || data.Active() || sameName(data.Name, "qryUsrMaster") ||
            sameName(data.Name, "tmpUsrMaster"))
            continue;
        try {
            if (const auto* query = dynamic_cast<TupQuery*>(&data); query && !query->connection().isOpen())
                throw Error("Sunucu ile Bağlantı yok.");
            data.Open();
        } catch (const Error& error) {
            logFailedOpening(data, index, error);
        }
    }
}

void Vazgec(DataSet& Dosya) {
    if (Dosya.editing())
        Dosya.Cancel();
}

void HizliToplamDataSet(DataSet& MasterDosya, DataSet& DetayDosya, const QString& MasterAlanlar,
                        const QString& DetayAlanlar) {
    if (!MasterDosya.editing())
        return;
    const QStringList totals = splitNames(MasterAlanlar);
    const QStringList amounts = splitNames(DetayAlanlar);
    if (totals.size() != amounts.size())
        throw Error(QString("Toplam alanları eşleşmiyor: %1 / %2").arg(MasterAlanlar, DetayAlanlar));
    for (qsizetype index = 0; index < totals.size(); ++index)
        MasterDosya[totals[index]] = DetayDosya.sum(amounts[index]);
}

void CopyFieldDefs(DataSet& source, DataSet& target, bool keepExisting) {
    if (!keepExisting)
        target.clearFields();
    target.copyFieldsFrom(source);
}

} // namespace kavrel
