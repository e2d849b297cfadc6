#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "finance/ledger/amount_column.h"
#include "forms/base/data_form.h"
#include "platform/data/query.h"
#include "posting/vouchers/document_vouchers.h"
#include "posting/vouchers/stored_documents.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

/// Makes or removes the vouchers of many documents, one after the other.
class TfrmMuhTopluIslem final : public TfrmupDBForm {
    enum class Action { Post, Undo };

    TupQuery& qryDocuments =
        ownQuery("qryDocuments", "EXEC DBO.PROC_MUHHESAP_KONTROL :COMPANYID, :ACCCHECK, :BASTARIH, :BITISTARIH");
    TupDateEdit &edtBaslangic = add<TupDateEdit>("edtBaslangic"), &edtBitis = add<TupDateEdit>("edtBitis");
    TupDBRadioGroup& rg = add<TupDBRadioGroup>("rg");
    TupAdvGrid& grdDocuments = add<TupAdvGrid>("grdDocuments");
    TupLabel &lbToplam = add<TupLabel>("lbToplam"), &lbFiltre = add<TupLabel>("lbFiltre"),
             &lbDurum = add<TupLabel>("lbDurum");
    ProgressBar& progress = add<ProgressBar>("progress");
    bool running = false, stopped = false;

    void define() override {
        Caption = "Toplu Muhasebeleştirme İşlemleri";
        WindowSize = {1100, 640};
        layout({
            Toolbar{command("btnGetir", "KAYITLARI GETİR", RightPostVoucher, [this] { fetch(); }).icon("search"),
                    command("btnMuhasebelestir", "Muhasebeleştir", RightPostVoucher, [this] { run(Action::Post); })
                        .icon("ledger"),
                    command("btnGeriAl", "Geri Al", RightRemoveVoucher, [this] { run(Action::Undo); }).icon("undo"),
                    command("btnFisGoster", "Muhasebe Fişini Göster", RightOpenVoucher, [this] { showVouchers(); })
                        .icon("document"),
                    Button{"btnDurdur", "DURDUR", [this] { stopped = true; }}.icon("stop").hidden(), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Inline{DateEdit{edtBaslangic, "Başlangıç Tarihi"}.value(session().glbPeriodStart),
                   DateEdit{edtBitis, "Bitiş Tarihi"}.value(session().glbPeriodFinish), Stretch{}},
            Radio{rg, "", {{-1, "Tümü"}, {0, "Muhasebeleşmemiş"}, {1, "Muhasebeleşmiş"}}, 3}.value(-1),
            Grid{qryDocuments,
                 {Column{"TRANSNAME", "Hareket Adı"}.width(24),
                  Column{"RECEIPTNO", "Fiş No"}.width(16),
                  {"TRANSDATE", "Tarih"},
                  Column{"DESCRIPTION", "Açıklama"}.width(28),
                  amountColumn("TOTAL", "Toplam", Footer::Sum),
                  amountColumn("DEBIT", "Borç", Footer::Sum),
                  amountColumn("CREDIT", "Alacak", Footer::Sum),
                  {"ACCCHECK", "Muh.Kayıt"},
                  {"ACCRECEIPTID", "Muh.Fiş.Ref."},
                  Column{"ROOT", "Kaynak"}.hidden(),
                  Column{"ROOTID", "Kaynak Fiş Ref."}.hidden()}}
                .as(grdDocuments)
                .readOnly()
                .filterRow(),
            Inline{Label{lbToplam}, Label{lbFiltre}, Stretch{}, Label{lbDurum}, progress},
        });
        showRunning(false);
        view().OnFilterChanged += [this] { lbFiltre.Caption = QString("Filtrelenen : %1").arg(view().rowCount()); };
    }

    GridView& view() { return grdDocuments.view(); }

    Button command(const QString& name, const QString& caption, int right, const std::function<void()>& work) {
        return Button{name, caption,
                      [this, right, work] {
                          requireRight(Tag, right);
                          work();
                      }}
            .tag(right);
    }

    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        showMenuItem("miGridMode", false);
    }

    void FormCloseQuery(bool& canClose) override {
        stopped = true;
        canClose = !running;
    }

    void fetch() {
        const BusyCursor busy;
        if (edtBaslangic.EditValue().isNull())
            edtBaslangic.setEditValue(session().glbPeriodStart);
        if (edtBitis.EditValue().isNull())
            edtBitis.setEditValue(session().glbPeriodFinish);
        const auto counting =
            qScopeGuard([this] { lbToplam.Caption = QString("Toplam Kayıt : %1").arg(qryDocuments.RecordCount()); });
        qryDocuments.open(session().CompanyId, rg.EditValue(), edtBaslangic.EditValue(),
                          edtBitis.EditValue().toDate().endOfDay().addSecs(-1));
    }

    void showRunning(bool on) {
        running = on;
        for (const char* name : {"btnGetir", "btnMuhasebelestir", "btnGeriAl", "btnFisGoster"})
            get<Control>(name).Visible = !on;
        get<Control>("btnDurdur").Visible = progress.Visible = lbDurum.Visible = on;
    }

    void run(Action action) {
        if (!MsgSor(" Eminmisiniz?"))
            return;
        fetch();
        std::vector<std::pair<int, int>> documents;
        for (const int record : view().records())
            documents.emplace_back(view().value(record, "ROOT").toInt(), view().value(record, "ROOTID").toInt());
        const int count = static_cast<int>(documents.size());

        stopped = false;
        progress.Max = count;
        progress.Position = 0;
        showRunning(true);
        const auto finishing = qScopeGuard([this] {
            showRunning(false);
            guarded([this] { fetch(); });
        });
        int refused = 0;
        for (int done = 0; done < count && !stopped; ++done) {
            lbDurum.Caption = QString("%1/%2").arg(done + 1).arg(count);
            refused += !FisMuhasebelestir(action, documents[done].first, documents[done].second, count > 1);
            progress.Position = done + 1;
            QApplication::processEvents();
        }
        if (refused > 0 && count > 1 && action == Action::Post && !stopped)
            MsgUyar(
                QString("%1 evrak muhasebeleştirilemedi. Nedenini görmek için bu evrakları tek tek muhasebeleştiriniz.")
                    .arg(refused));
    }

    /// False when the document is not as the action should have left it.
    bool FisMuhasebelestir(Action action, int root, int rootId, bool unseen) {
        try {
            PostableDocument document(root, rootId);
            if (!document.exists() || document.hasVoucher() == (action == Action::Post))
                return true;
            return action == Action::Post ? document.makeVoucher(unseen) : document.removeVoucher();
        } catch (const Abort&) {
        } catch (const Error& error) {
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
        }
        stopped = true;
        RollBackTrans();
        return false;
    }

    void showVouchers() {
        if (!qryDocuments.IsEmpty())
            MuhasebeFisiGetir({.Root = qryDocuments["ROOT"].AsInteger(), .RootId = qryDocuments["ROOTID"].AsInteger()});
    }
};

const RegisterForm<TfrmMuhTopluIslem> batchPosting{"TfrmMuhTopluIslem"};

} // namespace
} // namespace kavrel
