#include "edocuments/desks/customer_check.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/numbers/dates.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "edocuments/desks/outgoing_desk.h"
#include "edocuments/desks/registered_user_list.h"
#include "forms/dialogs/select_date.h"
#include "platform/os/error.h"
#include "platform/ui/application.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

const QString FirstQueryDay = "01.01.2013";
constexpr int RowsBetweenMessages = 50;

/// The list of one integrator call, or of one call for each customer, gathered.
std::unique_ptr<TupMemoryData> fetchList(TdataModuleDocument& module, const tEProvider& provider, const QString& since,
                                         bool eachCustomer) {
    auto gathered = std::make_unique<TupMemoryData>();
    const auto take = [&](DataSet* list) {
        if (!list || !list->Active())
            return false;
        if (gathered->FieldCount() == 0) {
            gathered->LoadFromDataSet(*list);
            return true;
        }
        for (const DataSet& row : *list) {
            gathered->Append();
            gathered->copyRecordFrom(row);
            gathered->Post();
        }
        return true;
    };
    const TDocumentsType kinds =
        provider.Provider.contains("_eMustahsil") ? TDocumentsType{dteGrowers} : TDocumentsType{dteInvoice};
    bool any = false;
    if (!eachCustomer) {
        any = take(module.GetKullaniciListesi({}, since, true, kinds));
    } else {
        // Such an integrator answers for one number at a time: every customer's answer counts.
        const TupQuery customers("SELECT TAXNO FROM ACT WHERE " + CompanyCond() + " AND ISNULL(TAXNO, '') <> ''");
        for (const DataRow customer : customers.rows())
            any = take(module.GetKullaniciListesi(customer["TAXNO"].AsString(), {}, false, kinds)) || any;
    }
    if (!any)
        return nullptr;
    gathered->First();
    return gathered;
}

/// The register only grows: numbers kept before stay as they are.
void keepList(DataSet& list) {
    for (const DataRow row : list.rows()) {
        const QString number = row["vergiTcKimlikNo"].AsString();
        if (SqlSelectInt("SELECT COUNT(*) FROM EINVOICEACTLIST WHERE VKN_TCKNO = :N", {number}) > 0)
            continue;
        db().execute("INSERT INTO EINVOICEACTLIST (VKN_TCKNO, ETIKET, NAME, INSERTDATE) VALUES (:N, :E, :T, :D)",
                     number, row["etiket"].AsString(), row["unvan"].AsString(),
                     ParseDateText(row["kayitZamani"].AsString().left(10)));
    }
}

/// Customers registered since the day are users only when the list names them; all of it or nothing.
void updateCustomers(DataSet& list, QDate since) {
    ProgressShow("Cari Kartlar Eşitleniyor...", list.RecordCount());
    inTransaction([&] {
        db().execute("UPDATE ACT SET EFATURA = 0 WHERE " + CompanyCond() + " AND EFATURAREGISTERDATE >= :D",
                     QDateTime(since, QTime(0, 0)));
        int done = 0;
        for (const DataRow row : list.rows()) {
            const QString number = row["vergiTcKimlikNo"].AsString();
            const QDate registered = ParseDateText(row["kayitZamani"].AsString().left(10));
            // A branch's mailbox is not the taxpayer's own.
            const bool branch = list.FindField("subeli") && row["subeli"].AsBoolean();
            db().run("UPDATE ACT SET EFATURA = 1, EFATURAREGISTERDATE = :D" +
                         QString(branch ? "" : ", GIBETIKET = :E") + " WHERE " + CompanyCond() +
                         " AND (TAXNO = :N OR TCNO = :N)",
                     branch ? Values{QDateTime(registered, QTime(0, 0)), number}
                            : Values{QDateTime(registered, QTime(0, 0)), row["etiket"].AsString(), number});
            if (++done % RowsBetweenMessages == 0)
                ProcessMessages();
        }
    });
}

} // namespace

void checkCustomersAtGib(OutgoingDesk& desk, GibCheck check) {
    const bool invoices = check == GibCheck::Invoices;
    const ProviderRef provider = desk.GetSelectedProvider();
    TdataModuleDocument* module = desk.module();
    if (!provider || !module)
        return;
    const auto dialog = makeForm<TfrmSelectDate>(&desk);
    dialog->proposed = ParseDateText(IniReadString("GIB", "SorguTarihi", FirstQueryDay));
    if (dialog->ShowModal() != mrYes)
        return;
    const QString since = provider->Provider == "EFB" ? dialog->ResultdateYYmm : dialog->ResultdateStr;
    if (since.isEmpty())
        return;
    const QString title = "e-Fatura Firma Listesi ";
    const auto done = qScopeGuard(HideBusyStatus);
    if (invoices)
        ShowBusyStatus("GIB Sitesinden " + title + " Çekiliyor");
    const std::unique_ptr<TupMemoryData> list =
        fetchList(*module, *provider, since, invoices && provider->Provider == "PARK");
    HideBusyStatus();
    if (!list)
        return;
    if (invoices) {
        ProgressShow(title + "Kayıt Ediliyor");
        keepList(*list);
        ProgressClose();
    }
    if (list->IsEmpty()) {
        MsgUyar("Listelenecek GIB kayıtlı eFatura Mükellefi bulunamadı!");
        return;
    }
    const auto window = makeForm<TfrmKullaniciListele>(&desk);
    if (invoices)
        window->Caption = title + " Listesi ";
    window->fModule = module;
    window->SetProvider(provider);
    window->get<TupFlatButton>("btnTamam").Visible = false;
    window->copyFrom(*list);
    if (MsgSor("Cari Kayıtlar güncellensin mi ?")) {
        ShowBusyStatus("Kavrel Firma Listesi Kontrol Ediliyor");
        try {
            updateCustomers(*list, dialog->Resultdate);
        } catch (const Error& error) {
            MsgUyar("Cari Güncelleme hatası : " + error.message(), mtError);
        }
        IniWriteString("GIB", "SorguTarihi", QDate::currentDate().toString("dd.MM.yyyy"));
        ProgressClose();
    }
    window->ShowModal();
}

} // namespace kavrel
