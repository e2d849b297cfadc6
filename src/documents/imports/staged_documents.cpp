// Documents that an outside import left in the staging tables become real documents, each checked, numbered and
// posted as one typed by hand: a document of stock lines as a draft that the document save writes, completed as a new
// document of its kind; a money slip, which that save does not write, entered on its own screen by the slips' request.

#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/form_registry.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "documents/defaults/new_documents.h"
#include "documents/saving/document_save.h"
#include "documents/slips/slip_requests.h"
#include "forms/base/data_form.h"
#include "forms/slips/slip_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "posting/vouchers/document_tables.h"

namespace kavrel {
namespace {

/// What a staged row says of itself, and must not become a field of the new document: the document draws its own key
/// and number of lines.
constexpr auto stagingColumns = "ID;COMPANYID;RECEIPTID;ITEMNO;SEC;USERID;ROOT;AKTARIM";

/// What a staged line gives its line alone: the header of a document with lines is not discounted by it once more.
constexpr auto lineColumns = "DISCOUNT1;DISCOUNT2;DISCOUNT3;DISCOUNTTOTAL1;DISCOUNTTOTAL2";

/// The kinds whose documents the document save writes: those whose lines are of stocks.
bool savesAsDraft(int kind) {
    static const QStringList tables{"INVOICE",    "DELIVERY", "ORDERS",   "SALESOFFER",
                                    "PURCHOFFER", "REQUEST",  "STOCKREQ", "STOCKRECEIPT"};
    return tables.contains(documentTableOf(kind).table.trimmed().toUpper());
}

class TfrmEvrakAl final : public TfrmupDBForm {
    TupQuery& qryHareketler = ownQuery("qryHareketler", "SELECT * FROM VE_IMPORTDATA");
    TupQuery& qryKartlar = ownQuery("qryKartlar", "SELECT * FROM IMPORTDATACARD ORDER BY ROOT");
    TupMemoryData& tmpHareketler =
        add<TupMemoryData>("tmpHareketler").with({{"SEC", ftBoolean, 0, "Seç"}}).like(qryHareketler);
    TupMemoryData& tmpKartlar = add<TupMemoryData>("tmpKartlar").like(qryKartlar);

    void define() override {
        Caption = "Evrak Al";
        tmpHareketler.Tag = ManagedByScreen;
        tmpKartlar.Tag = ManagedByScreen;
        const auto shown = [](const char* field, const char* caption, int width = 0) {
            Column column{field, caption};
            column.readOnly();
            if (width > 0)
                column.width(width);
            return column;
        };
        std::vector<Column> movements{Column{"SEC", "Seç"}.editable().width(4),
                                      shown("ROOT", "Kaynak"),
                                      shown("RECEIPTID", "Fiş Ref."),
                                      shown("RECEIPTNO", "Fiş No", 10),
                                      shown("ITEMNO", "Sıra No"),
                                      shown("ACTID", "Cari Ref.").hidden(),
                                      shown("ACTNO", "Cari No", 10),
                                      shown("ACTNAME", "Cari Adı", 18),
                                      shown("ACTCARDNO", "Cari Kod").hidden(),
                                      shown("CASHID", "Kasa Ref.").hidden(),
                                      shown("CASHNO", "Kasa No").hidden(),
                                      shown("CASHNAME", "Kasa Adı").hidden(),
                                      shown("BANKID", "Banka Ref.").hidden(),
                                      shown("BANKNO", "Banka No").hidden(),
                                      shown("BANKNAME", "Banka Adı").hidden(),
                                      shown("STOCKID", "Stok Ref.").hidden(),
                                      shown("STOCKNO", "Stok No", 10),
                                      shown("STOCKNAME", "Stok Adı", 18),
                                      shown("QUANTITY", "Miktar"),
                                      shown("PRICE", "Fiyat"),
                                      shown("UNITID", "Birim").hidden(),
                                      shown("DEPOTIDENTRY", "Giriş Depo").hidden(),
                                      shown("DEPOTIDEXIT", "Çıkış Depo").hidden(),
                                      shown("DUEDATE", "Vade").hidden(),
                                      shown("VAT", "Kdv"),
                                      shown("DISCOUNT1", "İnd %1"),
                                      shown("DISCOUNT2", "İnd %2").hidden(),
                                      shown("DISCOUNT3", "İnd %3").hidden(),
                                      shown("BDISCOUNT1", "B.İnd %1").hidden(),
                                      shown("BDISCOUNT2", "B.İnd %2").hidden(),
                                      shown("DISCOUNTTOTAL1", "İnd Tutar 1").hidden(),
                                      shown("DISCOUNTTOTAL2", "İnd Tutar 2").hidden(),
                                      shown("TOTAL", "Toplam"),
                                      shown("BANKCHEQUENO", "Banka Çek No").hidden(),
                                      shown("DESCRIPTION", "Açıklama", 18),
                                      shown("USERID", "Kullanıcı").hidden()};
        layout({Pages{
            Page{"Hareketler", Grid{tmpHareketler, movements}.fixedRows().named("grdHareketler"),
                 Buttons{Button{"btnHareketAktar", "Hareketleri Sisteme Aktar", [this] { btnHareketAktarClick(); }}
                             .icon("import")}},
            Page{"Kartlar", Grid{tmpKartlar,
                                 {{"ROOT", "Kaynak"},
                                  {"CARDNO", "Kart No"},
                                  Column{"CARDNAME", "Kart Adı"}.width(24),
                                  {"ADDRESS1", "Adres 1"},
                                  {"ADDRESS2", "Adres 2"},
                                  {"ADDRESS3", "Adres 3"},
                                  {"CITY", "Şehir"},
                                  {"TAXOFFICE", "Vergi Daire"},
                                  {"TAXNO", "Vergi No"},
                                  {"USERID", "Kullanıcı"}}}
                                .fixedRows()
                                .named("grdKartlar")}}});
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        qryHareketler.Requery();
        tmpHareketler.LoadFromDataSet(qryHareketler);
        showCodesOfUnknownStocks();
        qryKartlar.Requery();
        tmpKartlar.LoadFromDataSet(qryKartlar);
        TablesAutoEdit(true);
    }

    /// A sender that does not know a stock's key gives its code (STOCKCARDNO), which is the line's stock number: the
    /// row shows it, and the line names its stock by it.
    void showCodesOfUnknownStocks() {
        const Quiet quiet(tmpHareketler);
        for (int row = 0; row < tmpHareketler.rowCount(); ++row) {
            const QString code = at(row, "STOCKCARDNO").toString().trimmed();
            if (at(row, "STOCKID").toInt() > 0 || code.isEmpty() || !at(row, "STOCKNO").toString().isEmpty())
                continue;
            tmpHareketler.moveTo(row);
            tmpHareketler.Edit();
            tmpHareketler["STOCKNO"] = code;
            tmpHareketler.Post();
        }
        tmpHareketler.First();
    }

    Value at(int row, const char* field) const { return tmpHareketler.valueAt(row, tmpHareketler[field]); }

    /// One document of each run of ticked rows with the same RECEIPTID; money slips through one screen for each kind
    /// in turn.
    void btnHareketAktarClick() {
        tmpHareketler.CheckBrowseMode();
        Owned<> form;
        int formKind = 0;
        const int count = tmpHareketler.rowCount();
        for (int row = 0; row < count;) {
            if (!at(row, "SEC").toBool()) {
                ++row;
                continue;
            }
            const int kind = at(row, "ROOT").toInt();
            const QString name = GetFormName(kind);
            if (name.isEmpty() || !TableHasRecord("TRANSROOT", "ROOT = :R0OT", {kind}))
                MessageAbort(QString("%1 türündeki evrakı alacak ekran yok.").arg(kind));
            int end = 0;
            if (savesAsDraft(kind)) {
                end = saveDocumentAt(kind, row);
            } else {
                if (!form || formKind != kind) {
                    form = Dispatch(name, kind).makePicker(this);
                    formKind = kind;
                }
                end = enterDocument(roleOf<TfrmupFisForm>(*form), row);
            }
            untick(row, end);
            row = end;
        }
    }

    /// The rows from `first` that belong to its document: those of its RECEIPTID, or itself alone without lines.
    int endOfDocument(int first) const {
        if (at(first, "ITEMNO").toInt() <= 0)
            return first + 1;
        int row = first;
        while (row < tmpHareketler.rowCount() && at(row, "RECEIPTID") == at(first, "RECEIPTID"))
            ++row;
        return row;
    }

    /// Saves the document of stock lines that begins at `first`, as the user may on the screen of its kind; answers
    /// the row after its own.
    int saveDocumentAt(int kind, int first) {
        requireRight(kind, RightRun);
        requireRight(kind, RightAdd);
        const bool hasLines = at(first, "ITEMNO").toInt() > 0;
        DocumentDraft draft{.kind = kind,
                            .origin = DraftOrigin::Import,
                            .header = staged(first, hasLines ? QString(lineColumns).split(';') : QStringList())};
        completeNewHeader(kind, draft.header);
        const int end = endOfDocument(first);
        if (hasLines)
            for (int row = first; row < end; ++row) {
                Record& line = draft.lines.emplace_back(staged(row));
                completeNewLine(kind, draft.header, line);
            }
        const SavedDocument saved = saveDocument(draft);
        if (!saved.notices.isEmpty())
            MsgUyar(saved.notices.join('\n'));
        return end;
    }

    /// The staged row's values, but for what the row says of itself and the columns `left`.
    Record staged(int row, const QStringList& left = {}) const {
        const QStringList staging = QString(stagingColumns).split(';');
        Record values;
        for (Field* field : tmpHareketler.Fields()) {
            const Value value = tmpHareketler.valueAt(row, *field);
            const QString& name = field->FieldName();
            if (!value.isNull() && !staging.contains(name) && !left.contains(name) && field->FieldKind != fkCalculated)
                values.set(name, value);
        }
        return values;
    }

    /// Enters and saves the money slip that begins at `first` on its screen; answers the row after its own. What the
    /// import left empty keeps the screen's default, and a line works out its amounts after each value.
    int enterDocument(TfrmupFisForm& document, int first) {
        SlipEntry slip{.header = staged(first), .typesEveryLineColumn = true};
        const int end = endOfDocument(first);
        if (at(first, "ITEMNO").toInt() > 0)
            for (int row = first; row < end; ++row)
                slip.lines.push_back(staged(row));
        saveSlip(document, slip);
        return end;
    }

    /// A document that is saved is not offered again by a second run.
    void untick(int first, int end) {
        const Quiet quiet(tmpHareketler);
        for (int row = first; row < end; ++row) {
            tmpHareketler.moveTo(row);
            tmpHareketler.Edit();
            tmpHareketler["SEC"] = false;
            tmpHareketler.Post();
        }
    }
};

const RegisterForm<TfrmEvrakAl> registration{"TfrmEvrakAl"};

} // namespace
} // namespace kavrel
