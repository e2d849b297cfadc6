// Sales and purchase projects as a tree, with their planned invoices, payments and collections.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/lists/list_menu.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/projects/project_schedule.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/grid/node_dragging.h"
#include "platform/ui/screen.h"
#include "stock/cards/card_class.h"

#include <map>
#include <set>

namespace kavrel {
namespace {

constexpr int ScheduleRight = 100008;
constexpr int TopLevel = -1;

class TfrmProject final : public TfrmCardClass {
    TupMemoryData& tmpProCI = detail("ProCI", R"(
        SELECT * FROM VE_PROJECTCASHINV WHERE COMPANYID = :COMPANYID AND PROJECTID = :PROJECTID ORDER BY ITEMNO)");
    int ItemNo = 0; ///< the last schedule number handed out
    PopupMenu& pmTree = add<PopupMenu>("pmProjectTree");
    bool DuzenleGerekli = false; ///< the tree's numbers are to be rebuilt
    bool OnTreeDuzenle = false;  ///< they are being rebuilt

    void define() override {
        Caption = "Projeler";
        card({.table = "VE_PROJECT", .key = "PROJECTID", .noun = "Proje"});
        ShowMasterFields = "PARENTID;LEVEL;TREERIGHT;TREELEFT;GUESSTOTAL;VATCURRTOTAL;CASHTOTAL";
        // Projects have no list of types of their own: the type may stay empty.
        get<CustomEdit>("EDTTYPE").Required = qryMasterTYPE().Required = false;
        get<CustomEdit>("EDTTYPE").Caption = "Tip";
        group(cardGroup, Edit{"PROJECTNAME2", "Proje Adı 2"},
              Choice{"SALESPURCHASE", "Proje Tipi", {{0, ""}, {1, "Satış Projesi"}, {2, "Satınalma Projesi"}}},
              Inline{Lookup{"ACTNO", "Cari No"}.width(14), Lookup{"ACTNAME", "Cari Adı"}},
              Inline{Lookup{"ACTNOSUPPLIER", "Tedarikçi No"}.width(14), Lookup{"ACTNAMESUPPLIER", "Tedarikçi Adı"}});
        page("Proje Bilgileri",
             Columns{Rows{DateEdit{"STARTDATE", "Başlangıç Tarihi"}, DateEdit{"ENDDATE", "Bitiş Tarihi"},
                          Number{"GUESSTOTAL", "Proje Bedeli"}.format("#,##0.00"), Choice{"CURRCODE", "Para Birimi"},
                          Edit{"SAS", "S.A.S No"}},
                     Rows{Number{"DESIGNDURATION", "Tasarım Süre"}.format("#,##0.###"),
                          Number{"PRODURATION", "Üretim Süre"}.format("#,##0.###"),
                          Check{"STOCKCONTROL", "Stok Kontrol"}, Check{"MONEYFREE", "Bedelsiz"},
                          Check{"INVOICEPRINT", "Fatura Kesildi"}},
                     Rows{Check{"APPROVE", "Onaylandı"}, Number{"APPROVETYPE", "Onay Tipi"},
                          Number{"VATTOTAL", "Kdv Tutar"}.format("#,##0.00"),
                          Number{"VATCURRTOTAL", "Kdv Döviz Tutar"}.format("#,##0.00").readOnly(),
                          Number{"REMTOTAL", "Bakiye Tutar"}.format("#,##0.00").readOnly(),
                          Number{"REMPERCENT", "Bakiye Yüzde"}.format("#,##0.00").readOnly()}});
        qryMaster["ACTIDSUPPLIER"].LookupKeyFields = "ACTID";
        list({Column{"PARENTID", "Önceki Proje Ref."}.hidden(), Column{"LEVEL"}.hidden(),
              Column{"TREELEFT", "Sol"}.hidden(), Column{"TREERIGHT", "Sağ"}.hidden(),
              Column{"GUESSTOTAL", "Proje Bedeli"}.format("#,##0.00"),
              Column{"CASHTOTAL", "Tahsilat Toplam"}.format("#,##0.00"),
              Column{"VATCURRTOTAL", "Kdv Döviz Tutar"}.format("#,##0.00").hidden(),
              Column{"REMTOTAL", "Bakiye Tutar"}.format("#,##0.00"),
              Column{"REMPERCENT", "Bakiye Yüzde"}.format("#,##0.00")});
        for (DataSet* data : {static_cast<DataSet*>(&qryMaster), static_cast<DataSet*>(&qryMasterList)})
            for (const char* calculated : {"REMTOTAL", "REMPERCENT"})
                data->calculated(calculated, ftFloat);
        qryMaster.OnCalcFields += [](DataSet& project) { remaining(project, false); };
        qryMasterList.OnCalcFields += [](DataSet& project) { remaining(project, true); };

        page("Proje Ağacı",
             Tree{qryMasterList,
                  "PROJECTID",
                  "PARENTID",
                  {Column{"PROJECTNO", "Proje No"}.width(16), Column{"PROJECTNAME", "Proje Adı"}.width(40),
                   Column{"PARENTID", "Önceki Proje Ref."}, Column{"PROJECTID", "Proje Ref."}}}
                 .readOnly()
                 .menu(pmTree)
                 .hint("Bir projeyi başka bir projenin altına taşımak için sürükleyip bırakın")
                 .named("trlProjects"));
        page("Görüşülen Konular", Columns{Group{"Görüşülen Konular", Memo{"SUBJECT"}.noLabel().height(8)},
                                          Group{"Aksiyonlar", Memo{"ACTION"}.noLabel().height(8)}});
        page("Ödeme ve Fatura Bilgileri",
             Rows{Grid{tmpProCI, scheduleColumns()}.navigator().named("DBGDetailBand"),
                  Columns{Number{"INVOICETOTAL", "Fatura Toplamı"}.format("#,##0.00").readOnly(),
                          Number{"PAYMENTTOTAL", "Ödeme Toplam"}.format("#,##0.00").readOnly(),
                          Number{"CASHTOTAL", "Tahsilat Toplam"}.format("#,##0.00").readOnly()}});
        addTreeListMenuItems(pmTree);
        wireSchedule();
        allowNodeDragging(get<TupTreeList>("trlProjects"), [this](int target) { moveProject(target); });
        qryMasterList.BeforePost += [this] { qryMasterListBeforePost(); };
        qryMasterList.AfterPost += [this] {
            if (!OnTreeDuzenle)
                DuzenleGerekli = true;
        };
    }

    static std::vector<Column> scheduleColumns() {
        const auto money = [](const char* field, const char* caption) {
            return Column{field, caption, Footer::Sum}.format("#,##0.00");
        };
        return {Column{"ITEMNO", "Sıra No"}.readOnly(),
                Column{"TRANSTYPE", "İşlem Tipi"}.choice(scheduleKinds()).width(18),
                {"TRANSDATE", "Tarih"},
                {"DUEDAY", "Vade Gün"},
                {"DUEDATE", "Vade"},
                Column{"DESCRIPTION", "Açıklama"}.width(20),
                Column{"PERCENTAGE", "Yüzde"}.format("#,##0.##"),
                money("TOTAL", "Tutar"),
                {"CURRCODE", "Döviz"},
                {"CURRDATE", "Döviz Tarih"},
                Column{"CURREXC", "Döviz Kur"}.format("#,##0.0000"),
                money("CURRTOTAL", "Döviz Tutar"),
                money("VATTOTAL", "Kdv Tutar"),
                money("VATCURRTOTAL", "Kdv Döviz Tutarı"),
                money("DEBIT", "Borç").readOnly(),
                money("CREDIT", "Alacak").readOnly(),
                money("CURRDEBIT", "Döviz Borç").readOnly().hidden(),
                money("CURRCREDIT", "Döviz Alacak").readOnly().hidden(),
                Column{"ACTNO", "Cari No"}.lookup().width(12),
                Column{"ACTNAME", "Cari Adı"}.lookup().width(20),
                Column{"GROUPCODE", "Grup Kod"}.hidden(),
                Column{"SPECCODE1", "Özel Kod 1"}.hidden(),
                Column{"SPECCODE2", "Özel Kod 2"}.hidden(),
                Column{"ROOT", "Kaynak"}.readOnly().hidden(),
                Column{"ROOTID", "Kaynak Ref."}.readOnly().hidden(),
                Column{"ROOTRECEIPTNO", "Kaynak Fiş No"}.readOnly().hidden(),
                Column{"ROOTRECEIPTITEMNO", "Kaynak Sıra No"}.readOnly().hidden()};
    }

    static ChoiceItems scheduleKinds() {
        using namespace schedule;
        return {{0, ""},
                {PurchaseInvoice, "Satınalma Faturası"},
                {SalesInvoice, "Satış Fatura"},
                {IncomingTransfer, "Gelen Havale"},
                {OutgoingTransfer, "Giden Havale"},
                {CashPayment, "Nakit Ödeme"},
                {CashCollection, "Nakit Tahsilat"},
                {OwnChequeOut, "Firma Çek Çıkış"},
                {CustomerChequeOut, "Müşteri Çek Çıkış"}};
    }

    static void remaining(DataSet& project, bool inList) {
        for (const char* field : {"GUESSTOTAL", "VATCURRTOTAL", "CASHTOTAL"})
            if (!project.has(field))
                return;
        const Remaining left = remainingOf(project["GUESSTOTAL"].AsFloat(), project["VATCURRTOTAL"].AsFloat(),
                                           project["CASHTOTAL"].AsFloat());
        project["REMTOTAL"] = left.total;
        project["REMPERCENT"] = inList ? left.listPercent : left.cardPercent;
    }

    void wireSchedule() {
        tmpProCI.AfterInsert += [this] {
            if (OnLoadTmp)
                return;
            tmpProCI["ITEMNO"] = ++ItemNo;
            const QDate today = ServerDate();
            for (const char* date : {"TRANSDATE", "CURRDATE", "DUEDATE"})
                tmpProCI[date] = today;
            tmpProCI["CURRCODE"] = qryMaster["CURRCODE"].value();
        };
        for (const char* field : {"CURRCODE", "CURREXC", "CURRTOTAL", "TOTAL", "DUEDAY", "DUEDATE", "TRANSDATE",
                                  "PERCENTAGE", "VATTOTAL", "VATCURRTOTAL", "TRANSTYPE", "ACTID", "CURRDATE"})
            tmpProCI[field].OnChange += [this, field] {
                if (OnLoadTmp || editingCell_)
                    return;
                const Override editing(editingCell_, true);
                if (!scheduleCellEdited(tmpProCI, field, qryMaster["GUESSTOTAL"].AsFloat()))
                    MsgUyar("Vade Tarihi İşlem Tarihinden Küçük");
            };
        tmpProCI.BeforePost += [this] {
            if (!OnLoadTmp)
                BorcAlacakAyarla(tmpProCI);
        };
        // A row without an amount or a percentage is dropped without a word.
        tmpProCI.AfterPost += [this] {
            if (!OnLoadTmp && tmpProCI["TOTAL"].AsFloat() == 0 && tmpProCI["PERCENTAGE"].AsFloat() == 0)
                tmpProCI.Delete();
        };
        stored(tmpProCI).BeforePost += [this](DataSet& row) {
            row["COMPANYID"] = session().CompanyId;
            row["PROJECTID"] = masterKey().value();
        };
    }

    void FormCreate() override {
        TfrmCardClass::FormCreate();
        page("Ödeme ve Fatura Bilgileri").TabVisible = GetYetki(Tag, ScheduleRight);
    }

    void BTNYeniClick() override {
        TfrmCardClass::BTNYeniClick();
        ItemNo = 0;
    }

    void BTNDuzeltClick() override {
        TfrmCardClass::BTNDuzeltClick();
        ItemNo = 0;
        for (DataRow row : tmpProCI.rows())
            ItemNo = std::max(ItemNo, row["ITEMNO"].AsInteger());
    }

    void qryMasterAfterInsert() override {
        TfrmCardClass::qryMasterAfterInsert();
        if (qryMaster["PARENTID"].IsNull() || qryMaster["PARENTID"].AsInteger() == 0)
            qryMaster["PARENTID"] = TopLevel;
    }

    /// The totals are those of the schedule as it is written.
    void prepareSave() override {
        std::vector<ScheduleRow> rows;
        for (DataRow row : tmpProCI.rows())
            rows.push_back({.kind = row["TRANSTYPE"].AsInteger(),
                            .currencyTotal = row["CURRTOTAL"].AsFloat(),
                            .vatCurrency = row["VATCURRTOTAL"].AsFloat()});
        const ProjectTotals totals = projectTotals(rows);
        qryMaster["INVOICETOTAL"] = totals.invoice;
        qryMaster["PAYMENTTOTAL"] = totals.payment;
        qryMaster["CASHTOTAL"] = totals.cash;
        qryMaster["VATCURRTOTAL"] = totals.vatCurrency;
        TfrmCardClass::prepareSave();
    }

    /// A project that any other table refers to stays.
    bool mayDelete() override {
        const sql::Result tables = db().select(R"(
            SELECT T.name FROM sys.tables T JOIN sys.columns C ON C.object_id = T.object_id
            WHERE C.name = 'PROJECTID' ORDER BY T.name)");
        for (const Values& table : tables.rows) {
            const QString name = table[0].toString();
            if (name.toUpper() == "PROJECT" || name.toUpper().contains("TEMP"))
                continue;
            const QString scope = tableHasColumn(name, "COMPANYID") ? CompanyCond() + " AND " : QString();
            if (TableHasRecord("[" + name + "]", scope + "PROJECTID = :ID", {masterKey().value()})) {
                MsgUyar("Proje No Kullanılmış. Silemezsiniz.");
                return false;
            }
        }
        DuzenleGerekli = true;
        return TfrmCardClass::mayDelete();
    }

    void qryMasterListBeforePost() {
        if (OnTreeDuzenle)
            return;
        auto& tree = get<TupTreeList>("trlProjects");
        qryMasterList["LEVEL"] = tree.levelOf(qryMasterList.RecNo() - 1);
    }

    void moveProject(int target) {
        const Value parent = target < 0 ? Value(TopLevel) : qryMasterList.valueAt(target, qryMasterList["PROJECTID"]);
        qryMasterList.Edit();
        qryMasterList["PARENTID"] = parent;
        qryMasterList.Post();
    }

    /// Numbers the tree's nodes in display order, so that a project's descendants lie between its numbers.
    void TreeDuzenle() {
        // The tree's display order: each project after its parent, brothers in the order of the list.
        const Field& key = qryMasterList["PROJECTID"];
        const Field& parentKey = qryMasterList["PARENTID"];
        std::map<int, int> rowOfKey;
        for (DataRow row : qryMasterList.rows())
            rowOfKey[row[key].AsInteger()] = row.index();
        std::map<int, std::vector<int>> children; // by the parent's row, -1 for the top
        for (DataRow row : qryMasterList.rows()) {
            const auto parent = rowOfKey.find(row[parentKey].AsInteger());
            children[parent == rowOfKey.end() || parent->second == row.index() ? -1 : parent->second].push_back(
                row.index());
        }
        std::vector<int> order, depths;
        std::set<int> seen;
        const std::function<void(int, int)> walk = [&](int record, int depth) {
            for (int child : children[record])
                if (seen.insert(child).second) {
                    order.push_back(child);
                    depths.push_back(depth);
                    walk(child, depth + 1);
                }
        };
        walk(-1, 0);
        const std::vector<TreeNumbers> numbers = treeNumbers(depths);
        const Override rebuilding(OnTreeDuzenle, true);
        const Bookmark kept = qryMasterList.GetBookmark();
        for (size_t n = 0; n < order.size(); ++n) {
            qryMasterList.moveTo(order[n]);
            qryMasterList.Edit();
            qryMasterList["TREELEFT"] = numbers[n].left;
            qryMasterList["TREERIGHT"] = numbers[n].right;
            qryMasterList["LEVEL"] = depths[n];
            qryMasterList.Post();
        }
        qryMasterList.GotoBookmark(kept);
        DuzenleGerekli = false;
    }

    void FormClose(TCloseAction& action) override {
        pcMain.setActivePageIndex(0);
        if (DuzenleGerekli)
            TreeDuzenle();
        TfrmCardClass::FormClose(action);
    }

    bool editingCell_ = false;
};

const RegisterForm<TfrmProject> registration{"TfrmProject"};

} // namespace
} // namespace kavrel
