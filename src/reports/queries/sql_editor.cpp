// The administrator's saved queries: named T-SQL texts, run against the database with their rows shown.
#include "reports/queries/sql_editor.h"

#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/controls/pages.h"
#include "platform/ui/screen.h"
#include "reports/library/table_tree.h"
#include "reports/queries/query_wizard.h"

namespace kavrel {

namespace sqleditor {

RunKind kindOf(const QString& text) {
    const QString head = text.left(11).toUpper();
    if (head == "     UPDATE" || head == "     INSERT")
        return RunKind::Command;
    if (text.left(6) == "SELECT")
        return RunKind::Select;
    return RunKind::Refused;
}

QString refusalOfName(const QString& name) {
    static const QString turkish = "üÜşŞçÇöÖıİğĞ";
    for (const QChar letter : name) {
        if (turkish.contains(letter))
            return "Türkçe Karakter İçermemelidir";
    }
    if (!name.trimmed().isEmpty() &&
        !db().scalar("SELECT NAME FROM SYSOBJECTS WHERE NAME = :NAME", name.trimmed()).isNull())
        return "Bu Ad Database de Kayıtlıdır.";
    return {};
}

} // namespace sqleditor

namespace {

class TfrmSqlSorgu final : public TfrmupDBForm {
public:
    /// Only the queries of one place of the dynamic analyses.
    void forLink(const QString& link) {
        link_ = link;
        qrySorgu.sql("SELECT * FROM SQLQUERY WHERE LINKNAME=:LINKNAME");
        qrySorgu.ParamByName("LINKNAME") = link;
    }

private:
    TupQuery& qrySorgu = add<TupQuery>("qrySorgu").sql("SELECT * FROM SQLQUERY ORDER BY SQLNAME");
    TupDataSource& dsSorgu = add<TupDataSource>("dsSorgu", qrySorgu);
    TupQuery& Query = ownQuery("Query");
    TupMemoryData& tmpSirket = add<TupMemoryData>("tmpSirket")
                                   .with({{"NODEID", ftInteger},
                                          {"PARENTID", ftInteger},
                                          {"NAME", ftWideString, 120, "Şirket"},
                                          {"SELECTED", ftBoolean, 0, "Seçili"},
                                          {"COMPANYID", ftInteger},
                                          {"ISCOMPANY", ftBoolean}});
    QueryWizard wizard{*this, Query, "mmSQL"};
    QString link_;
    bool sqlModified_ = false;

    void define() override {
        Caption = "Sorgu && İncelemeler";
        WindowSize = {1200, 680};
        layout({
            Toolbar{
                Button{"tbClear", "Temizle...", [this] { startNew(); }}.icon("new").hint("Sorguyu Temizle"),
                Button{"ToolButton2", "Düzelt", [this] { startEdit(); }}.icon("edit"),
                Button{"tbSave", "Sakla...", [this] { save(); }}.icon("save").hint("Sorguyu Sakla"),
                Button{"tbSil", "Sil", [this] { remove(); }}.icon("delete").hint("Sorguyu Sil"),
                Button{"tbExecute", "Çalıştır", [this] { run(); }}.icon("run").hint("Sorguyu Çalıştır").shortcut("F9"),
                Button{"tbTables", "Tablolar", [this] { showTables(!get<Control>("pnlTables").Visible()); }}
                    .icon("table")
                    .hidden(),
                Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels())},
            Split{
                Rows{Group{" Kayıtlı Sorgular ", Grid{dsSorgu,
                                                      {Column{"SQLNAME", "Sorgu Adı"}.width(20),
                                                       Column{"DESCRIPTION", "Açıklaması"}.width(30)}}
                                                     .named("grdSorgu")},
                     Tree{tmpSirket,
                          "NODEID",
                          "PARENTID",
                          {Column{"NAME", "Şirket"}.readOnly().width(30), Column{"SELECTED", "Seçili"}}}
                         .checks("SELECTED")
                         .readOnly()
                         .named("TLSirket")}
                    .weight(1),
                Rows{wizard.tree()}.named("pnlTables").weight(1),
                Pages{Page{"Sorgu Sihirbazı", wizard.builder()}.named("tsBuilder"),
                      Page{"SQL Cümlesi", Memo{"SQL"}.on(dsSorgu).named("mmSQL").noLabel()}.named("tsSql"),
                      Page{"Sonuç ", Grid{Query}.named("grdResult").readOnly().navigator()}.named("tsSonuc")}
                    .named("pcSorgu")
                    .weight(3),
            },
        });
        get<TabSheet>("tsSonuc").TabVisible = false;
        get<TupAdvGrid>("grdResult").view().AutoColumns = true;
        qrySorgu.BeforePost += [this](DataSet&) { beforeSave(); };
        qrySorgu.AfterScroll += [this](DataSet&) { querySelected(); };
        for (Event<DataSet&>* change :
             {&qrySorgu.AfterEdit, &qrySorgu.AfterInsert, &qrySorgu.AfterPost, &qrySorgu.AfterCancel})
            *change += [this](DataSet&) { enableTree(); };
        get<TupPageControl>("pcSorgu").OnPageChanging += [this](TabSheet& to, bool& allow) { allow = leavePage(&to); };
        memo().Properties.OnEditValueChanged += [this](Editor&) { sqlModified_ = true; };
        wizard.objectAdded = [this] {
            Query.Close();
            get<TabSheet>("tsSonuc").TabVisible = false;
        };
        showTables(false);
    }

    /// The tree shows only while its button is pressed; the builder is fed by typed SQL and the saved queries.
    void showTables(bool shown) {
        get<Control>("pnlTables").Visible = shown;
        get<Control>("tbTables").Hint = shown ? "Hide table list" : "Show table list";
    }

    void enableTree() { get<Control>("tvTables").Enabled = qrySorgu.editing(); }

    TupPageControl& pages() { return get<TupPageControl>("pcSorgu"); }
    bool onBuilder() { return pages().ActivePage() == &get<TabSheet>("tsBuilder"); }
    bool onSql() { return pages().ActivePage() == &get<TabSheet>("tsSql"); }
    TupDBMemo& memo() { return get<TupDBMemo>("mmSQL"); }

    void querySelected() {
        Query.Close();
        sqlModified_ = onSql();
        try {
            wizard.setSql(text());
        } catch (const Error&) {
            // A saved query that the builder cannot show is edited as text, and passing the wizard keeps it.
            wizard.clear();
        }
    }

    /// Brings memo and builder in line as the user leaves one of them; refuses when the memo does not parse.
    bool leavePage(TabSheet* to, bool forRun = false) {
        if (onBuilder() && to != &get<TabSheet>("tsBuilder")) {
            if (!wizard.holdsQuery())
                return true;
            if (qrySorgu.Active() && !qrySorgu.IsEmpty() && !qrySorgu.editing())
                qrySorgu.Edit();
            if (qrySorgu.editing())
                qrySorgu["SQL"] = wizard.sql();
            sqlModified_ = false;
            return true;
        }
        if (onSql() && to != &get<TabSheet>("tsSql") && sqlModified_) {
            memo().commit();
            if (!wizard.takeMemo(forRun))
                return false;
            sqlModified_ = false;
        }
        return true;
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        if (!session().AdminMode) {
            MsgUyar("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.", mtWarning);
            Close();
            return;
        }
        FillTableTree(wizard.tmpTables, true);
        qrySorgu.Open();
        Query.Close();
        fillCompanies();
        enableTree();
        if (Tag > 0 && !Caption().contains("[" + QString::number(Tag) + "]"))
            Caption = Caption() + "  [" + QString::number(Tag) + "]";
    }

    /// The companies and periods that the user may work in; the ones of the session are ticked.
    void fillCompanies() {
        tmpSirket.EmptyTable();
        const TupQuery periods(R"(
            SELECT P.COMPANYID, P.ACCCOMPANYID, C.COMPANYNO, C.COMPANYNAME, D.COMPANYNO AS PERIODNO,
                   D.COMPANYNAME AS PERIODNAME
            FROM AUTUSERSPERIOD P
            LEFT JOIN COMPANY C ON C.COMPANYID = P.COMPANYID AND C.COMPANYTYPE = 1
            LEFT JOIN COMPANY D ON D.COMPANYID = P.ACCCOMPANYID
            WHERE P.USERID = :QU AND ISNULL(P.COMPANYID, 0) <> 0
            ORDER BY P.ACCCOMPANYID)",
                               session().UserId);
        int node = 0, companyNode = 0, previous = 0;
        for (const DataRow row : periods.rows()) {
            const int company = row["COMPANYID"].AsInteger();
            if (company != previous) {
                companyNode = ++node;
                tmpSirket.append({{"NODEID", companyNode},
                                  {"PARENTID", 0},
                                  {"NAME", "Şirket > " + row["COMPANYNO"].AsString().trimmed() + " - " +
                                               row["COMPANYNAME"].AsString().trimmed()},
                                  {"SELECTED", company == session().CompanyId},
                                  {"COMPANYID", company},
                                  {"ISCOMPANY", true}});
                previous = company;
            }
            const int period = row["ACCCOMPANYID"].AsInteger();
            tmpSirket.append({{"NODEID", ++node},
                              {"PARENTID", companyNode},
                              {"NAME", "Dönem > " + row["PERIODNO"].AsString().trimmed() + " - " +
                                           row["PERIODNAME"].AsString().trimmed()},
                              {"SELECTED", period == session().CPeriodId},
                              {"COMPANYID", period},
                              {"ISCOMPANY", false}});
        }
        tmpSirket.First();
    }

    QString text() const { return qrySorgu.Active() ? qrySorgu["SQL"].AsString() : QString(); }

    void startNew() {
        qrySorgu.CheckBrowseMode();
        qrySorgu.Append();
        wizard.clear();
        Query.Close();
        get<TabSheet>("tsSonuc").TabVisible = false;
        pages().setActivePageIndex(0);
    }

    void startEdit() {
        if (!qrySorgu.IsEmpty() && !qrySorgu.editing())
            qrySorgu.Edit();
    }

    void save() {
        if (qrySorgu.editing())
            qrySorgu.Post();
    }

    void remove() {
        if (qrySorgu.IsEmpty() || !MsgSor(" Eminmisiniz?"))
            return;
        if (qrySorgu.State() == dsInsert)
            return qrySorgu.Cancel();
        qrySorgu.Delete();
    }

    void beforeSave() {
        QString name = qrySorgu["SQLNAME"].AsString().trimmed();
        if (name.isEmpty())
            name = ShowInputBox("Sorgu & İnceleme", "Adı : ").value_or(QString()).trimmed();
        if (name.isEmpty())
            MessageAbort("Sorgu Adı Giriniz.", mtWarning);
        if (const QString refusal = sqleditor::refusalOfName(name); !refusal.isEmpty())
            MessageAbort(refusal, mtWarning);
        if (qrySorgu.State() == dsInsert) {
            qrySorgu["QUERYID"] = GetMaxId("SQLQUERY", "QUERYID");
            if (!link_.isEmpty())
                qrySorgu["LINKNAME"] = link_;
        }
        qrySorgu["SQLNAME"] = name.toUpper();
    }

    void run() {
        if (!onBuilder() && !onSql())
            return;
        const QString sql = onBuilder() && wizard.holdsQuery() ? wizard.sql() : text();
        switch (sqleditor::kindOf(sql)) {
        case sqleditor::RunKind::Refused:
            MessageAbort("Sorgu Yazım Hatası", mtWarning);
        case sqleditor::RunKind::Command:
            Query.Close();
            Query.sql(sql).ExecSQL();
            MsgUyar("İşlem Başarıyla Tamamlandı", mtInformation);
            return;
        case sqleditor::RunKind::Select: {
            if (!leavePage(nullptr, true))
                return;
            const BusyCursor busy;
            Query.Close();
            Query.sql(sql).Open();
            TabSheet& result = get<TabSheet>("tsSonuc");
            result.TabVisible = true;
            pages().setActivePage(result);
            return;
        }
        }
    }
};

const RegisterForm<TfrmSqlSorgu> registration{"TfrmSqlSorgu"};

} // namespace

void editLinkQueries(const QString& link) {
    auto form = makeForm<TfrmSqlSorgu>();
    form->forLink(link);
    form->ShowModal();
}

} // namespace kavrel
