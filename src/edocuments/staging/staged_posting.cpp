// The reviewed staging rows written as a user would enter them, so that each is checked, numbered and posted as one
// typed by hand: the documents of stock lines as drafts that the document save writes, completed as new documents of
// their kinds; the cards, counts and money slips, which that save does not write, entered on the screens of their
// kinds through the requests of those screens. Then the staging rows of what was saved are removed.
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/unattended.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/defaults/new_documents.h"
#include "documents/saving/document_save.h"
#include "documents/slips/slip_requests.h"
#include "edocuments/staging/staged_tables.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "stock/cards/card_class.h"
#include "stock/cards/card_requests.h"

#include <map>

namespace kavrel {
namespace {

constexpr int StockCard = 301, AccountCard = 401, BankCard = 601;
constexpr int SalesOrder = 103, CustomerCheques = 503, CardCollection = 605, CardPayment = 606;
constexpr int Cancelled = 4;

/// What the sender left empty keeps the default of the new card, slip or document.
void setWhereGiven(Record& record, const QString& field, const Value& value) {
    if (!value.isNull())
        record.set(field, value);
}

/// Saves the draft that `fill` makes of a document of stock lines, as its entry form would: answers what was stored,
/// or nothing where the user may not add such documents or the save refused it, which the user has been told.
std::optional<SavedDocument> savedDraft(int kind, const std::function<bool(DocumentDraft&)>& fill) {
    try {
        requireRight(kind, RightRun);
        requireRight(kind, RightAdd);
        DocumentDraft draft{.kind = kind, .origin = DraftOrigin::Integration};
        if (!fill(draft))
            return std::nullopt;
        SavedDocument saved = saveDocument(draft);
        if (!saved.notices.isEmpty())
            MsgUyar(saved.notices.join('\n'));
        return saved;
    } catch (const Abort&) {
    } catch (const SaveRefused& refusal) {
        MsgUyar(refusal.message());
    }
    return std::nullopt;
}

class StagedPosting {
public:
    StagedPosting(TfrmupDBForm& window, StagedTables& tables, const PostingChoices& choices)
        : window(window), tables(tables), choices(choices) {}

    void run() {
        if (!MsgSor("Sisteme Aktarım Başlatılsın mı?"))
            return;
        const Quiet heldLines(tables.lines);
        tables.lines.filterBy(nullptr);
        try {
            writeCards();
            const Override unattended(OtomatikAktarim, true);
            writeDocuments();
            writeSlips();
        } catch (...) {
            ProgressClose();
            showForms();
            // What was saved before the error is in the books, and must not be written again by a later run.
            AktarilanKayitlariSil();
            throw;
        }
        AktarilanKayitlariSil();
    }

private:
    TfrmupDBForm& window;
    StagedTables& tables;
    const PostingChoices& choices;
    std::map<QString, Owned<>> forms;
    std::vector<int> savedCards, savedSlips;
    std::vector<std::pair<int, int>> savedDocuments; ///< root and the sender's RECEIPTID

    /// The entry form of a kind, opened once a run.
    template <class Role>
    Role& formOf(const QString& name, const QString& keyField, const Value& key) {
        Owned<>& form = forms[name];
        if (!form)
            form = OpenCardFormByKey(nullptr, name, keyField, false, key);
        return roleOf<Role>(*form);
    }

    /// The forms that this phase used, left open for the user.
    void showForms() {
        for (auto& [name, form] : forms)
            if (form)
                keepUntilClosed(std::move(form)).showAsChild();
        forms.clear();
    }

    static bool pending(const DataSet& row) { return row["SEC_"].AsBoolean() && !row["AKTARIM_"].AsBoolean(); }

    static void markTransferred(DataSet& row) {
        row.Edit();
        row["AKTARIM_"] = true;
        row.Post();
    }

    // Cards

    void writeCards() {
        DataSet& cards = tables.cards;
        if (cards.IsEmpty())
            return;
        ProgressShow({.caption = "Kartlar Aktarılıyor", .data = &cards, .owner = &window});
        for (DataSet& row : cards) {
            if (pending(row) && writeCard(row))
                markTransferred(row);
            ProgressStep("Kartlar Aktarılıyor", -1, &cards, &window);
        }
        ProgressClose();
        showForms();
    }

    bool writeCard(DataSet& row) {
        const int root = row["ROOT"].AsInteger();
        const QString name = root == StockCard     ? "frmStokKart"
                             : root == AccountCard ? "frmCariKart"
                             : root == BankCard    ? "frmBanka"
                                                   : QString();
        if (name.isEmpty())
            return false;
        const QString key = root == StockCard ? "STOCKID" : root == AccountCard ? "ACTID" : "BANKID";
        CardEntry entry{.number = row["CARDNO"].value(), .name = row["CARDNAME"].value()};
        if (root == AccountCard)
            for (const char* field : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "CITY", "TAXOFFICE", "TAXNO"})
                if (!row[field].IsNull())
                    entry.columns.emplace_back(field, row[field].value());
        auto& card = formOf<TfrmCardClass>(name, key, 0);
        const bool written = saveOrDrop(card, [&] { enterCard(card, entry); });
        // A card whose save failed stays in the staging table for a later run.
        if (!written)
            return false;
        if (!row["ID"].IsNull())
            savedCards.push_back(row["ID"].AsInteger());
        return true;
    }

    // Documents

    void writeDocuments() {
        DataSet& documents = tables.documents;
        ProgressShow({.caption = "Fiş İşlemleri Aktarılıyor", .data = &documents, .owner = &window});
        for (DataSet& row : documents) {
            const int root = row["ROOT"].AsInteger();
            const bool request = root == CountSlip || root == MaterialRequest;
            const bool hasAccount = row["ACTID"].AsInteger() != 0;
            if (pending(row) && (request ? !hasAccount : hasAccount))
                writeDocument(row, root);
            ProgressStep("Fiş İşlemleri Aktarılıyor", -1, &documents, &window);
        }
        ProgressClose();
        showForms();
    }

    void writeDocument(DataSet& row, int root) {
        if (root == CountSlip) {
            const SlipEntry entry = countOf(row);
            auto& count = formOf<TfrmupFisForm>("frmStokSayim", "STOCKCOUNTID", 0);
            if (saveOrDrop(count, [&] { enterSlip(count, entry); }))
                documentSaved(row, {}, false);
        } else if (root == MaterialRequest) {
            if (const auto stored = savedDraft(root, [&](DocumentDraft& draft) { return writeRequest(draft, row); }))
                documentSaved(row, *stored, false);
        } else {
            entryFormOf(root); // a kind that the menu does not offer is not written
            if (const auto stored = savedDraft(root, [&](DocumentDraft& draft) { return writeItems(draft, row); }))
                documentSaved(row, *stored, true);
        }
    }

    /// The form of the menu entry whose code is the kind.
    static QString entryFormOf(int root) {
        const QString entry = GetFormName(root);
        if (entry.isEmpty())
            throw Error(QString("%1 türündeki evrakı alacak ekran yok.").arg(root));
        return entry.mid(3);
    }

    /// The lines of the document row, of its kind and the sender's id.
    std::vector<int> linesOf(const DataSet& document) const {
        std::vector<int> found;
        const DataSet& lines = tables.lines;
        for (int line = 0; line < lines.rowCount(); ++line)
            if (lines.valueAt(line, lines["ROOT"]) == document["ROOT"].value() &&
                lines.valueAt(line, lines["GELENBASLIKID"]) == document["GELENBASLIKID"].value())
                found.push_back(line);
        return found;
    }

    Value lineValue(int line, const char* field) const { return tables.lines.valueAt(line, tables.lines[field]); }

    /// The entry warehouse of the document's first line that names one, for a count's or a request's header.
    int entryDepotOf(const DataSet& document) const {
        for (const int line : linesOf(document))
            if (lineValue(line, "DEPOTIDENTRY").toInt() > 0)
                return lineValue(line, "DEPOTIDENTRY").toInt();
        return 0;
    }

    /// A line whose number matched no card cannot be saved, as on the entry form, which drops the whole document.
    bool namesStocks(const DataSet& document) const {
        return std::ranges::all_of(linesOf(document), [&](int line) { return lineValue(line, "STOCKID").toInt() > 0; });
    }

    Record& newLine(DocumentDraft& draft, int line) const {
        return draft.lines.emplace_back(Record{{"STOCKID", lineValue(line, "STOCKID")}});
    }

    /// Each line takes what the entry form gives a line whose stock is chosen, where the sender gave nothing.
    static void completeLines(DocumentDraft& draft) {
        for (Record& line : draft.lines)
            completeNewLine(draft.kind, draft.header, line);
    }

    bool writeItems(DocumentDraft& draft, const DataSet& row) {
        if (!namesStocks(row))
            return false;
        Record& header = draft.header;
        header.set("ACTID", row["ACTID"].value());
        if (row["RECEIPTTYPE"].AsInteger() > 0)
            header.set("RECEIPTTYPE", row["RECEIPTTYPE"].value());
        for (const char* field : {"DISCOUNTTOTAL1", "DISCOUNTTOTAL2", "DISCOUNT1", "DISCOUNT2"})
            setWhereGiven(header, field, row[field].value());
        header.set("PAYMENTTYPE", row["PAYMENTTYPE"].AsInteger() == 0 ? PaymentOpen : row["PAYMENTTYPE"].AsInteger());
        setWhereGiven(header, "CASHID", row["CASHID"].value());
        header.set("SPECCODE1", choices.documentCode1);
        header.set("SPECCODE2", choices.documentCode2);
        const int employee = row["EMPLOYEEID"].AsInteger();
        header.set("EMPLOYEEID", employee >= 1 ? employee : choices.documentEmployee);
        setWhereGiven(header, "TRANSDATE", row["TRANSDATE"].value());
        setWhereGiven(header, "DESCRIPTION", row["DESCRIPTION"].value());
        setWhereGiven(header, "DESCRIPTION1", row["DOCUMENTNO"].value());
        setWhereGiven(header, "DOCUMENTNO", row["RECEIPTNO"].value());
        setWhereGiven(header, "RECEIPTNO", row["RECEIPTNO"].value());
        setWhereGiven(header, "DUEDATE", row["DUEDATE"].value());
        if (row["DESCRIPTION"].AsString().trimmed() == "IPTAL")
            header.set("STATUS", Cancelled);
        // An order is not to be delivered before today.
        if (draft.kind == SalesOrder)
            header.set("DELIVERYDATE", QDateTime(std::max(header["DELIVERYDATE"].toDate(), ServerDate()), {}));
        completeNewHeader(draft.kind, header);
        for (const int line : linesOf(row)) {
            Record& added = newLine(draft, line);
            added.set("QUANTITY", lineValue(line, "QUANTITY"));
            added.set("CURRPRICE", lineValue(line, "CURRPRICE").isNull() ? Value(0) : lineValue(line, "CURRPRICE"));
            for (const char* field : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "VAT", "VATINOUT"})
                setWhereGiven(added, field, lineValue(line, field));
            // A warehouse the sender did not name keeps the one that the new line takes.
            for (const auto& [into, from] : {std::pair{"DEPOTID", "DEPOTIDEXIT"},
                                             {"DEPOTIDEXIT", "DEPOTIDEXIT"},
                                             {"DEPOTIDENTRY", "DEPOTIDENTRY"}})
                if (lineValue(line, from).toInt() > 0)
                    added.set(into, lineValue(line, from));
        }
        completeLines(draft);
        return true;
    }

    /// A count: each line takes what follows from its stock, but one whose number matched no card, which has no card
    /// to take its unit and prices from.
    SlipEntry countOf(const DataSet& row) const {
        SlipEntry count{.typedLineColumns = {"STOCKID"}};
        Record& header = count.header;
        header.set("SPECCODE1", choices.documentCode1);
        setWhereGiven(header, "DESCRIPTION", row["DESCRIPTION"].value());
        const int depot = entryDepotOf(row);
        header.set("DEPOTID", depot > 0 ? depot : 0);
        for (const int line : linesOf(row)) {
            Record& added = count.lines.emplace_back(Record{{"STOCKID", lineValue(line, "STOCKID").toInt()},
                                                            {"QUANTITYCOUNT", lineValue(line, "QUANTITY")}});
            if (lineValue(line, "DEPOTIDEXIT").toInt() > 0)
                added.set("DEPOTID", lineValue(line, "DEPOTIDEXIT"));
        }
        return count;
    }

    bool writeRequest(DocumentDraft& draft, const DataSet& row) {
        if (!namesStocks(row))
            return false;
        Record& header = draft.header;
        header.set("SPECCODE1", choices.documentCode1);
        setWhereGiven(header, "DESCRIPTION", row["DESCRIPTION"].value());
        header.set("DEPOTIDREQ", 0);
        if (row["RECEIPTTYPE"].AsInteger() > 0)
            header.set("RECEIPTTYPE", row["RECEIPTTYPE"].value());
        if (const int depot = entryDepotOf(row); depot > 0)
            header.set("DEPOTIDREQ", depot);
        setWhereGiven(header, "DOCUMENTNO", row["RECEIPTNO"].value());
        setWhereGiven(header, "RECEIPTNO", row["RECEIPTNO"].value());
        completeNewHeader(draft.kind, header);
        for (const int line : linesOf(row)) {
            Record& added = newLine(draft, line);
            added.set("QUANTITY", lineValue(line, "QUANTITY"));
            if (lineValue(line, "DEPOTIDENTRY").toInt() > 0)
                added.set("DEPOTIDREQ", lineValue(line, "DEPOTIDENTRY"));
            if (lineValue(line, "DEPOTIDEXIT").toInt() > 0)
                added.set("DEPOTID", lineValue(line, "DEPOTIDEXIT"));
        }
        completeLines(draft);
        return true;
    }

    /// A saved document is flagged in the staging table at once, so that a run that stops later does not write it
    /// again; its rows are removed at the end of the run.
    void documentSaved(DataSet& row, const std::optional<SavedDocument>& stored, bool withPayment) {
        const int root = row["ROOT"].AsInteger(), receipt = row["GELENBASLIKID"].AsInteger();
        db().execute("UPDATE IMPORTDATA SET AKTARIM = 1 WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT"
                     " AND RECEIPTID = :RECEIPTID",
                     session().CompanyId, root, receipt);
        savedDocuments.emplace_back(root, receipt);
        row.Edit();
        row["AKTARIM_"] = true;
        if (withPayment && stored) {
            row["ROOTID"] = stored->id;
            if (stored->header.has("CURRTOTAL"))
                row["KAYNAKGENELTOPLAM"] = stored->header["CURRTOTAL"];
        }
        row.Post();
        if (withPayment)
            FaturalardanCariFisOlustur(row);
    }

    /// The cash or bank collection of a document paid on the spot, written with the slips of the same run.
    void FaturalardanCariFisOlustur(const DataSet& document) {
        const int method = document["ODEMESEKLI"].AsInteger();
        if (method == 0)
            return;
        DataSet& slips = tables.slips;
        const Values key{document["GELENBASLIKID"].value(), document["ROOT"].value()};
        if (slips.Locate("FGELENBASLIKID;FGELENROOT", key)) {
            slips.Edit();
        } else {
            slips.Append();
            slips["SEC_"] = true;
            slips["AKTARIM_"] = false;
        }
        slips["FGELENBASLIKID"] = key[0];
        slips["FGELENROOT"] = key[1];
        slips["ACTID"] = document["ACTID"].value();
        slips["ACTNO"] = document["ACTNO"].value();
        slips["ACTNAME"] = document["ACTNAME"].value();
        if (method == PayInCash) {
            slips["ROOT"] = CashCollection;
            slips["CASHID"] = choices.defaultCashBox;
        } else {
            slips["ROOT"] = BankCollection;
            slips["BANKID"] = method;
        }
        slips["EMPLOYEEID"] = document["EMPLOYEEID"].value();
        slips["TRANSDATE"] = document["TRANSDATE"].value();
        slips["CURRTOTAL"] = document["KAYNAKGENELTOPLAM"].value();
        slips.Post();
    }

    // Slips

    void writeSlips() {
        DataSet& slips = tables.slips;
        if (slips.IsEmpty())
            return;
        ProgressShow({.caption = "Cari Fiş İşlemleri Aktarılıyor", .data = &slips, .owner = &window});
        for (DataSet& row : slips) {
            const int root = row["ROOT"].AsInteger();
            const bool unplaced = (root == BankCollection && row["BANKID"].AsInteger() <= 0) ||
                                  (root == CashCollection && row["CASHID"].AsInteger() <= 0);
            if (pending(row) && !unplaced && isStagedSlip(root))
                writeSlip(row, root);
            ProgressStep("Cari Fiş İşlemleri Aktarılıyor", -1, &slips, &window);
        }
        ProgressClose();
        showForms();
    }

    void writeSlip(DataSet& row, int root) {
        const SlipEntry entry = slipOf(row, root);
        auto& slip = formOf<TfrmupFisForm>(entryFormOf(root), "TRANSDATE", ServerDate());
        if (saveOrDrop(slip, [&] { enterSlip(slip, entry); }))
            slipSaved(row, slip);
    }

    /// A money slip of one line, whose amounts follow from its total.
    SlipEntry slipOf(const DataSet& row, int root) const {
        SlipEntry slip{.lines = {Record{}}, .linesWorkedOutFrom = {"CURRTOTAL"}};
        Record& header = slip.header;
        header.set("SPECCODE1", choices.slipCode1);
        header.set("SPECCODE2", choices.slipCode2);
        if (row["RECEIPTTYPE"].AsInteger() > 0)
            header.set("RECEIPTTYPE", row["RECEIPTTYPE"].value());
        const bool card = root == CardCollection || root == CardPayment;
        setWhereGiven(header, "ACTID", row["ACTID"].value());
        const int employee = row["EMPLOYEEID"].AsInteger();
        header.set("EMPLOYEEID", employee != 0 ? employee : choices.slipEmployee);
        setWhereGiven(header, "TRANSDATE", row["TRANSDATE"].value());
        if (card)
            header.set("BANKID", row["BANKID"].value());
        Record& line = slip.lines.front();
        if (card)
            line.set("ACTID", row["ACTID"].value());
        if (root == CustomerCheques) {
            setWhereGiven(line, "CSNO", row["CSNO"].value());
            setWhereGiven(line, "DUEDATE", row["DUEDATE"].value());
            setWhereGiven(line, "CURRTOTAL", row["CURRTOTAL"].value());
            setWhereGiven(line, "BANKCHEQUENO", row["BANKCHEQUENO"].value());
            setWhereGiven(line, "BANKNAME", row["CSBANKNAME"].value());
            for (const char* field : {"BANKBRANCH", "BANKCITY", "BANKBILLNO"})
                setWhereGiven(line, field, row[field].value());
        } else {
            setWhereGiven(line, "DUEDATE", row["DUEDATE"].value());
        }
        for (const char* field : {"CASHID", "BANKID"})
            if (row[field].AsInteger() > 0)
                line.set(field, row[field].value());
        setWhereGiven(line, "CURRTOTAL", row["CURRTOTAL"].value());
        return slip;
    }

    void slipSaved(DataSet& row, TfrmupFisForm& slip) {
        // Flagged at once, as a saved document is: a run that stops later must not write it again.
        if (!row["ID"].IsNull())
            db().execute("UPDATE IMPORTDATA SET AKTARIM = 1 WHERE COMPANYID = :COMPANYID AND ID = :ID",
                         session().CompanyId, row["ID"].value());
        row.Edit();
        row["AKTARIM_"] = true;
        row["ROOTID"] = slip.qryMaster["RECEIPTID"].value();
        row.Post();
        if (!row["ID"].IsNull())
            savedSlips.push_back(row["ID"].AsInteger());
    }

    /// Removes the staging rows of what this run saved, and only those.
    void AktarilanKayitlariSil() {
        for (const int id : savedCards)
            db().execute("DELETE FROM IMPORTDATACARD WHERE COMPANYID = :COMPANYID AND ID = :ID", session().CompanyId,
                         id);
        for (const int id : savedSlips)
            db().execute("DELETE FROM IMPORTDATA WHERE COMPANYID = :COMPANYID AND ID = :ID", session().CompanyId, id);
        for (const auto& [root, receipt] : savedDocuments)
            db().execute(
                "DELETE FROM IMPORTDATA WHERE COMPANYID = :COMPANYID AND ROOT = :ROOT AND RECEIPTID = :RECEIPTID",
                session().CompanyId, root, receipt);
    }
};

} // namespace

void SistemeAktar(TfrmupDBForm& window, StagedTables& tables, const PostingChoices& choices) {
    StagedPosting(window, tables, choices).run();
}

} // namespace kavrel
