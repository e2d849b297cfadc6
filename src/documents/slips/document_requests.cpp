#include "documents/slips/document_requests.h"

#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "documents/items/item_document.h"
#include "documents/slips/document_slip.h"
#include "forms/cards/user_fields.h"

#include <map>

namespace kavrel {
namespace {

/// What a new document draws for itself when it is saved.
const QStringList keys{"COMPANYID", "CPERIODID", "RECEIPTID", "ITEMNO"};

/// The record's columns that the row has and lets be written, in the record's order; `typed` is told of each.
void enter(DataSet& row, const Record& record, const std::function<void(Field&)>& typed = {}) {
    for (const auto& [column, value] : record.columns()) {
        Field* field = row.FindField(column);
        if (!field || field->ReadOnly || keys.contains(column))
            continue;
        *field = value;
        if (typed)
            typed(*field);
    }
}

/// The screen's rows of a link table, which it writes with the document; null for a table that it keeps none of.
DataSet* linksOf(TfrmFISCLASS& document, const QString& table) {
    if (table == "DELIVERYTRANS")
        return &document.tmpDeliveryTrans;
    if (table == "STOCKREQTRANS")
        return &document.tmpStokTalepTrans;
    auto* items = dynamic_cast<TfrmFISPARAMIKTARCLASS*>(&document);
    if (!items)
        return nullptr;
    const std::pair<QString, DataSet*> tables[] = {{"ORDERSTRANS", &items->tmpOrdersTrans},
                                                   {items->TeklifHareket, &items->tmpTeklifTrans},
                                                   {"REQUESTTRANS", &items->tmpTalepTrans},
                                                   {"STOCKTRANSRECTRANS", &items->tmpStockTransRecTrans},
                                                   {"INVOICETRANS", &items->tmpInvoiceTrans}};
    for (const auto& [name, links] : tables)
        if (name == table)
            return links;
    return nullptr;
}

/// The draft's links go to the screen's link rows as they are, each of this kind and not yet of a stored document, on
/// the number of the line that its place names; those of a line that was left out go with it.
void enterLinks(TfrmFISCLASS& document, const std::vector<TableRows>& tables, const std::map<int, int>& lineAt) {
    for (const TableRows& table : tables) {
        DataSet* links = linksOf(document, table.table);
        if (!links)
            throw Error(QString("%1 evrağı %2 bağlantısı tutmuyor.").arg(document.Caption, table.table));
        for (const Record& given : table.rows) {
            const auto line = lineAt.find(given["ROOTRECEIPTITEMNO"].toInt());
            if (line == lineAt.end())
                continue;
            links->Append();
            (*links)["ROOT"] = document.Root.Root;
            (*links)["ROOTID"] = 0;
            for (const auto& [column, value] : given.columns())
                if (Field* field = links->FindField(column))
                    *field = value;
            (*links)["ROOTRECEIPTITEMNO"] = line->second;
            links->Post();
        }
    }
}

} // namespace

int startDocument(Component& owner, const DocumentRequest& request) {
    const DocumentDraft& draft = request.draft;
    const QString screen = request.screen + '_' + QString::number(draft.kind);
    const Dispatch call(screen, draft.formCode != 0 ? draft.formCode : draft.kind);
    const Owned<> made =
        request.storedBy ? OpenCardFormByKey(&owner, screen, request.storedBy->first, false, request.storedBy->second)
        : request.listsNothing ? call.makePicker(&owner)
                               : call.make(&owner);
    auto& document = roleOf<TfrmFISCLASS>(*made);
    if (request.storedBy && !document.qryMaster.IsEmpty()) {
        document.ShowModal();
        return document.documentId();
    }
    document.AskAboutPriceChange = false;
    document.BTNYeniClick();
    if (request.linesWithoutStock) {
        document.Root.DetayBos = true;
        document.lineCard().Required = false;
    }
    enter(document.qryMaster, draft.header);
    document.masterKey() = 0; // a new document, whose key the save draws
    if (DataSet* own = document.userFields().values(); own && !request.userFields.empty()) {
        if (own->IsEmpty())
            own->Append();
        else if (!own->editing())
            own->Edit();
        enter(*own, request.userFields);
    }

    DataSet& line = document.tmpDetail;
    const Override pool(document.HavuzSecim, request.fromPool);
    std::map<int, int> lineAt; // the number that the screen gave the line of each place
    int place = 0;
    for (const Record& given : draft.lines) {
        ++place;
        if (request.entersLines) {
            try {
                line.Append();
                enter(line, given, [&](Field& field) {
                    if (request.typedLineColumns.contains(field.FieldName()))
                        document.TmpDetailSatirAlanDegisti(field);
                    if (request.pricedLineColumns.contains(field.FieldName()))
                        document.DetayTutarIslemleri(field);
                });
                line.Post();
            } catch (const Error&) {
                if (!request.leavesOutRefusedLines)
                    throw;
                if (line.editing())
                    line.Cancel();
                continue;
            }
            lineAt[place] = line["ITEMNO"].AsInteger();
            continue;
        }
        // Taken as it stands: nothing is worked out, and the lines are numbered in their order.
        const int itemNo = line.RecordCount() + 1;
        const Override loading(document.OnLoadTmp, true);
        line.Append();
        enter(line, given);
        line["ITEMNO"] = document.DetailItemNo = itemNo;
        line.Post();
        lineAt[place] = itemNo;
    }
    enterLinks(document, draft.links, lineAt);
    document.BaslikHesapla();
    if (!draft.notes.isEmpty()) {
        document.tmpNotes.Edit();
        document.tmpNotes["NOTES"] = draft.notes;
        document.tmpNotes.Post();
    }
    document.AskAboutPriceChange = request.asksAboutPriceChanges;
    document.ShowModal();
    return document.qryMaster.Active() ? document.documentId() : 0;
}

} // namespace kavrel
