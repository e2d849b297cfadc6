#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/source_records.h"
#include "core/screens/window_services.h"
#include "core/session/sector_code.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/printing/named_reports.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid_rows.h"
#include "stock/lots/lot_trace.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int AdministrativeAcceptance = 8046;

std::vector<FieldDef> traceFields() {
    return {{"COMPANYID", ftInteger},
            {"CPERIODID", ftInteger},
            {"TRANSDATE", ftDateTime, 0, "Tarih"},
            {"ROOT", ftSmallint, 0, "Kaynak Kodu"},
            {"ROOTID", ftInteger, 0, "Kaynak Ref."},
            {"ROOTRECEIPTNO", ftWideString, 20, "Kaynak Fiş No"},
            {"ROOTRECEIPTITEMNO", ftInteger, 0, "Kaynak Fiş Sıra"},
            {"QENTRY", ftFloat, 0, "Giriş Miktar"},
            {"QEXIT", ftFloat, 0, "Çıkış Miktar"},
            {"ACTNO", ftWideString, 30, "Cari No"},
            {"ACTNAME", ftWideString, 50, "Cari Adı"},
            {"ROOTNAME", ftWideString, 100, "Kaynak Adı"},
            {"DEPOTNO", ftWideString, 30, "Depo No"},
            {"SEVIYE", ftInteger, 0, "Seviye"},
            {"ID", ftInteger, 0, "Sıra"},
            {"PARENTID", ftInteger, 0, "Üst Sıra"},
            {"STOCKID", ftInteger, 0, "Stok Ref."},
            {"STOCKNO", ftWideString, 50, "Stok No"},
            {"STOCKNAME", ftWideString, 50, "Stok Adı"},
            {"GRADEID", ftInteger, 0, "Nitelik Ref."},
            {"GRADENAME", ftWideString, 100, "Nitelik Adı"},
            {"STOCKLOTSID", ftInteger, 0, "Lot Ref."},
            {"LOTNO", ftWideString, 30, "Lot No"},
            {"OPPLOTNO", ftWideString, 30, "Karşı Lot No"},
            {"TRANSTYPE", ftInteger, 0, "İşlem Tipi Kodu"},
            {"TRANSTYPENAME", ftWideString, 30, "İşlem Tipi"},
            {"UNITNAME", ftWideString, 10, "Birim"},
            {"PRICE", ftFloat, 0, "Fiyat"},
            {"CURRPRICE", ftFloat, 0, "Döviz Fiyat"},
            {"CURRCODE", ftWideString, 5, "Döviz"},
            {"TOTAL", ftFloat, 0, "Tutar"},
            {"CURRTOTAL", ftFloat, 0, "Döviz Tutar"},
            {"IMAGEINDEX", ftInteger},
            {"TREELEVEL", ftInteger},
            {"ITEMINDEX", ftInteger}};
}

/// Traces one lot backwards: from its sales dispatches, or its production, through the documents that brought it in
/// and the lots that production consumed, to the purchases, whose prices add up to the lot's raw-material cost.
class TfrmStokLotDedektifi final : public TfrmupDBForm {
    TupQuery& qryLotBilgi = ownQuery("qryLotBilgi", "SELECT TOP 0 * FROM VE_STOCKLOTS");
    TupMemoryData& tmpLotTrans = add<TupMemoryData>("tmpLotTrans").with(traceFields());
    TupMemoryData& tmpRapor = add<TupMemoryData>("tmpRapor").with(traceFields()); ///< the rows in the tree's order
    TupTreeList& trLotTrans = add<TupTreeList>("trLotTrans");
    TupTextEdit &edtLotNo = add<TupTextEdit>("edtLotNo"), &edtKarsiLotNo = add<TupTextEdit>("edtKarsiLotNo");
    TupTextEdit &edtToplamMaliyet = add<TupTextEdit>("edtToplamMaliyet"),
                &edtBirimMaliyet = add<TupTextEdit>("edtBirimMaliyet"), &edtMiktar = add<TupTextEdit>("edtMiktar");
    TupCheckBox& cbTersCoz = add<TupCheckBox>("cbTersCoz");
    PopupMenu& pmTree = add<PopupMenu>("pmTree");

    void define() override {
        Caption = "Lot Dedektifi";
        WindowSize = {1300, 700};
        tmpLotTrans.Open();
        const auto search = [this] { btnGetirClick(); };
        pmTree.item("miKaynakAc", "Kaynak Aç", [this] { openSource(); });
        pmTree.item("miIdariKabul", "İdari Kabul Bilgileri", [this] { openAcceptance(); });
        pmTree.item("miTumunuAc", "Tümünü Aç", [this] { expandFocused(true); });
        pmTree.item("miTumunuKapat", "Tümünü Kapat", [this] { expandFocused(false); });
        const bool quality = SektorKodu() == "E";
        for (MenuItem* item :
             {&pmTree.item("miIlkOnay", "İlk Onay", [this] { openQualityCard("frmPQuaFirstAccept"); }),
              &pmTree.item("miFinalKontrol", "Final Kontrol", [this] { openQualityCard("frmPQuaFinal"); }),
              &pmTree.item("miFrekansiyelKontrol", "Frekansiyel Kontrol",
                           [this] { openQualityCard("frmPQuaFreqCont"); }),
              &pmTree.item("miTeknikKontrol", "Teknik Kontrol")}) // shown; the sector's own forms take it up
            item->Visible = quality;

        const auto amount = [](TupTextEdit& edit, const QString& caption) {
            return Number{edit, caption}.readOnly().format("#,##0.00").width(14);
        };
        layout({
            Toolbar{Button{"btnGetir", "Getir", search}.icon("search").primary(),
                    Button{"btnYazdir", "&Önizleme", [this] { btnYazdirClick(false); }}.icon("preview"),
                    Button{"btnTasarim", "", [this] { btnYazdirClick(true); }}
                        .icon("edit")
                        .hint("Tasarım modunda aç")
                        .disabled(!namedReports || !namedReports->designs()),
                    Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Columns{Fields{Edit{edtLotNo, "Lot No"}.width(20), Edit{edtKarsiLotNo, "Karşı Lot No"}.width(20),
                           Check{cbTersCoz, "Ters Çöz"}},
                    Fields{Edit{"STOCKNO", "Stok No"}.readOnly(), Edit{"STOCKNAME", "Stok Adı"}.readOnly(),
                           Edit{"LOTNO", "Lot No"}.readOnly().named("edtLotBilgiLOTNO"),
                           Edit{"OPPLOTNO", "Karşı Lot No"}.readOnly().named("edtLotBilgiOPPLOTNO")}
                        .on(qryLotBilgi),
                    Fields{Edit{"QUALITYDOCNO", "Kalite Belge No"}.readOnly(), Edit{"ACTNO", "Cari No"}.readOnly(),
                           Edit{"ACTNAME", "Cari Adı"}.readOnly(),
                           DateEdit{"LASTUSEDATE", "Son Kullanma Tarihi"}.readOnly()}
                        .on(qryLotBilgi)},
            Tree{tmpLotTrans, "ID", "PARENTID", treeColumns()}.readOnly().menu(pmTree).as(trLotTrans).weight(1),
            Inline{amount(edtToplamMaliyet, "Toplam Hammadde Maliyeti (YTL)"),
                   amount(edtBirimMaliyet, "Birim Hammadde Maliyeti (YTL)"), amount(edtMiktar, "Miktar"), Stretch{}},
        });
        for (TupTextEdit* box : {&edtLotNo, &edtKarsiLotNo})
            box->OnKeyDown += [search](Control&, KeyEvent& key) {
                if (key.Key == Qt::Key_Return)
                    search();
            };
    }

    static std::vector<Column> treeColumns() {
        const auto number = [](const QString& field) { return Column{field}.format("#,##0.00"); };
        return {Column{"ID"}.width(8),
                Column{"TRANSDATE"}.width(10),
                Column{"STOCKNO"}.width(14),
                Column{"STOCKNAME"}.width(22),
                Column{"GRADENAME"}.width(12),
                Column{"LOTNO"}.width(12),
                Column{"OPPLOTNO"}.width(12),
                number("QENTRY"),
                number("QEXIT"),
                Column{"ROOTNAME", "Kaynak"}.width(18),
                Column{"ROOTRECEIPTNO"}.width(12),
                Column{"ROOTRECEIPTITEMNO"}.width(9),
                Column{"ACTNO"}.width(12),
                Column{"ACTNAME"}.width(20),
                Column{"DEPOTNO"}.width(10),
                Column{"TRANSTYPENAME"}.width(14),
                number("PRICE"),
                number("TOTAL"),
                number("CURRPRICE"),
                number("CURRTOTAL"),
                Column{"CURRCODE"}.width(6),
                Column{"ROOT"}.hidden(),
                Column{"ROOTID"}.hidden(),
                Column{"SEVIYE"}.hidden(),
                Column{"PARENTID"}.hidden(),
                Column{"GRADEID"}.hidden(),
                Column{"STOCKLOTSID"}.hidden()};
    }

    GridView& tree() { return trLotTrans.view(); }

    void btnGetirClick() {
        const BusyCursor busy;
        tree().BeginUpdate();
        const auto releasing = qScopeGuard([this] { tree().EndUpdate(); });
        edtMiktar.setEditValue(0);
        edtToplamMaliyet.setEditValue(0);
        edtBirimMaliyet.setEditValue(0);
        tmpLotTrans.EmptyTable();

        QString condition = "COMPANYID = :COMPANYID";
        Values parameters{session().CompanyId};
        if (const QString lot = edtLotNo.EditValue().toString().trimmed(); !lot.isEmpty()) {
            condition += " AND LOTNO = :LOTNO";
            parameters.push_back(lot);
        }
        if (const QString lot = edtKarsiLotNo.EditValue().toString().trimmed(); !lot.isEmpty()) {
            condition += " AND OPPLOTNO = :OPPLOTNO";
            parameters.push_back(lot);
        }
        qryLotBilgi.Close();
        qryLotBilgi.SQL = "SELECT * FROM VE_STOCKLOTS WHERE " + condition + " ORDER BY STOCKLOTSID";
        qryLotBilgi.setParams(parameters);
        qryLotBilgi.Open();
        if (qryLotBilgi.IsEmpty())
            MessageAbort("Lot Bulunamadı");

        const LotTrace trace = traceLot(session().CompanyId, qryLotBilgi["STOCKLOTSID"].AsInteger());
        show(trace);
        tree().FullExpand();
        edtMiktar.setEditValue(trace.quantity);
        edtToplamMaliyet.setEditValue(trace.rawMaterialCost);
        edtBirimMaliyet.setEditValue(trace.unitCost());
    }

    void show(const LotTrace& trace) {
        const Quiet quiet(tmpLotTrans);
        for (const TraceRow& row : trace.rows) {
            tmpLotTrans.Append();
            const std::vector<std::pair<const char*, Value>> values{{"COMPANYID", row.companyId},
                                                                    {"CPERIODID", row.periodId},
                                                                    {"TRANSDATE", row.date},
                                                                    {"ROOT", row.root},
                                                                    {"ROOTID", row.rootId},
                                                                    {"ROOTRECEIPTNO", row.rootReceiptNo},
                                                                    {"ROOTRECEIPTITEMNO", row.rootLine},
                                                                    {"QENTRY", row.entered},
                                                                    {"QEXIT", row.issued},
                                                                    {"ACTNO", row.accountNo},
                                                                    {"ACTNAME", row.accountName},
                                                                    {"ROOTNAME", row.rootName},
                                                                    {"DEPOTNO", row.depotNo},
                                                                    {"SEVIYE", row.level},
                                                                    {"ID", row.id},
                                                                    {"PARENTID", row.parentId},
                                                                    {"STOCKID", row.stockId},
                                                                    {"STOCKNO", row.stockNo},
                                                                    {"STOCKNAME", row.stockName},
                                                                    {"GRADEID", row.gradeId},
                                                                    {"GRADENAME", row.gradeName},
                                                                    {"STOCKLOTSID", row.lotId},
                                                                    {"LOTNO", row.lotNo},
                                                                    {"OPPLOTNO", row.oppositeLotNo},
                                                                    {"TRANSTYPE", row.transType},
                                                                    {"TRANSTYPENAME", row.transTypeName},
                                                                    {"UNITNAME", row.unitName},
                                                                    {"PRICE", row.price},
                                                                    {"CURRPRICE", row.currencyPrice},
                                                                    {"CURRCODE", row.currency},
                                                                    {"TOTAL", row.total},
                                                                    {"CURRTOTAL", row.currencyTotal},
                                                                    {"IMAGEINDEX", row.imageIndex}};
            for (const auto& [name, value] : values)
                tmpLotTrans[name] = value;
            tmpLotTrans.Post();
        }
        tmpLotTrans.First();
    }

    void openSource() {
        if (!tmpLotTrans.IsEmpty())
            KaynakAc(tmpLotTrans["ROOT"].AsInteger(), "RECEIPTID", tmpLotTrans["ROOTID"].AsInteger(), 0);
    }

    void openAcceptance() {
        if (tmpLotTrans.IsEmpty())
            return;
        const Value acceptance = db().scalar(
            "SELECT TOP 1 RECEIPTID FROM PMANAPPROWT WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID",
            session().CompanyId, tmpLotTrans["ROOT"].AsInteger(), tmpLotTrans["ROOTID"].AsInteger());
        if (acceptance.isNull())
            MessageAbort("İdari Kabul Bilgileri Bulunamadı.!");
        KaynakAc(AdministrativeAcceptance, "RECEIPTID", acceptance.toInt(), 0);
    }

    void expandFocused(bool expand) {
        const int focused = tree().focusedRecord();
        if (focused < 0)
            return;
        std::vector<int> nodes{focused};
        for (size_t i = 0; i < nodes.size(); ++i) {
            tree().rows().setNodeExpanded(nodes[i], expand);
            for (const int child : tree().rows().childrenOf(nodes[i]))
                nodes.push_back(child);
        }
    }

    void openQualityCard(const QString& formName) {
        if (tmpLotTrans.IsEmpty() || !isFormRegistered("T" + formName))
            return;
        const Owned<> card =
            OpenCardFormByKey(this, formName, "STOCKLOTSID", false, tmpLotTrans["STOCKLOTSID"].AsString());
        if (card)
            card->ShowModal();
    }

    /// The report receives the tree rows with each node's depth and its position in the shown tree.
    void btnYazdirClick(bool design) {
        const std::vector<int> shown = numberShownNodes();
        tmpRapor.Open();
        tmpRapor.EmptyTable();
        for (const int record : shown) {
            tmpRapor.Append();
            for (Field* field : tmpLotTrans.Fields())
                tmpRapor[field->FieldName()] = tmpLotTrans.valueAt(record, *field);
            tmpRapor.Post();
        }
        namedReports->RunReportByName({.fileName = "StokLotDedektif.fr3", .data = &tmpRapor, .design = design});
    }

    /// Writes each node's depth and position into its row; returns the records in the order of the tree.
    std::vector<int> numberShownNodes() {
        const Quiet quiet(tmpLotTrans);
        std::vector<int> order;
        const std::function<void(int, int)> number = [&](int record, int depth) {
            tmpLotTrans.First();
            tmpLotTrans.MoveBy(record);
            tmpLotTrans.Edit();
            tmpLotTrans["TREELEVEL"] = depth;
            tmpLotTrans["ITEMINDEX"] = static_cast<int>(order.size());
            tmpLotTrans.Post();
            order.push_back(record);
            for (const int child : tree().rows().childrenOf(record))
                number(child, depth + 1);
        };
        for (const int root : tree().rows().childrenOf(-1))
            number(root, 0);
        return order;
    }
};

const RegisterForm<TfrmStokLotDedektifi> lotTrace{"TfrmStokLotDedektifi"};

} // namespace
} // namespace kavrel
