// The register of the taxpayers who receive e-documents, and of their mailboxes.
#include "edocuments/dtp/despatch_messages.h"
#include "edocuments/dtp/dtp_module.h"
#include "edocuments/dtp/invoice_messages.h"
#include "edocuments/routines/zip_entry.h"

#include <QCoreApplication>

namespace kavrel {

using namespace dtp;

namespace {

const QString StartOfRegister = "01.01.2013";
constexpr int RowsBetweenRepaints = 500;

template <class Customer>
void addAlias(DataSet& list, const Customer& customer, TDocumentType kind) {
    if (list.RecordCount() % RowsBetweenRepaints == RowsBetweenRepaints - 1)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    list.append({{"rowno", list.RecordCount() + 1},
                 {"etiket", customer.Alias},
                 {"kamuKurulusu", customer.Type.contains("amu")},
                 {"kayitZamani", customer.RegisterTime.toString("dd.MM.yyyy")},
                 {"unvan", customer.Name},
                 {"vergiTcKimlikNo", customer.TaxIdOrPersonalId},
                 {"subeli", false},
                 {"iseDesPatch", kind == dteDespatch}});
}

template <class Reply>
void addCustomers(DataSet& list, const Reply& reply, TDocumentType kind) {
    for (const auto& customer : reply.CustomerInfoList) {
        if (!customer.Name.isEmpty())
            addAlias(list, customer, kind);
    }
}

void addAllDispatchUsers(DataSet& list, const despatches::EDespatchCustomerFullListResult& reply) {
    if (refused(reply))
        return;
    const XmlDocument users(readZipEntry(reply.CompressedFile, "EDespatchUsersFullList.xml"));
    for (const XmlNode user : users.root()["UserFullList"].children("EDespatchUser")) {
        despatches::EDespatchCustomerResult customer{.TaxIdOrPersonalId = user["vkntckn"].text(),
                                                     .Alias = user["alias"].text(),
                                                     .Type = user["type"].text(),
                                                     .Name = user["name"].text()};
        soap::read(user["registertime"], customer.RegisterTime);
        addAlias(list, customer, dteDespatch);
    }
}

} // namespace

void TdmDTP::addAliases(TDocumentType kind, const QString& taxNo, const QString& startDate) {
    if (ticketOf(kind).isEmpty()) {
        throw Error(kind == dteInvoice ? "eFatura Dağıtm Modülü Yetkilendirilemedi!"
                                       : "eİrsaliye Dağıtım Modülü Yetkilendirilemedi!");
    }
    DataSet& list = tmpGIBAdresList;
    if (kind == dteInvoice && taxNo.isEmpty())
        addCustomers(list, call(kind, invoices::GetTaxIdListbyDate{.StartDate = Value(startDate).toDateTime()}), kind);
    else if (kind == dteInvoice)
        addCustomers(list, call(kind, invoices::CheckCustomerTaxId{.TaxIdOrPersonalId = taxNo}), kind);
    else if (taxNo.isEmpty())
        addAllDispatchUsers(list, call(kind, despatches::GetEDespatchCustomerFullList{}));
    else
        addCustomers(list, call(kind, despatches::CheckCustomerTaxId{.TaxIdOrPersonalId = taxNo}), kind);
}

DataSet* TdmDTP::GetKullaniciListesi(const QString& taxNo, const QString& startDate, bool,
                                     const TDocumentsType& kinds) {
    return showingErrors<DataSet*>("CheckCustomerTaxId", nullptr, [&] {
        const Quiet quiet(tmpGIBAdresList);
        tmpGIBAdresList.setSort({});
        tmpGIBAdresList.CloseOpen();
        for (const TDocumentType kind : {dteInvoice, dteDespatch}) {
            if (kinds.contains(kind))
                addAliases(kind, taxNo, startDate.isEmpty() ? StartOfRegister : startDate);
        }
        SetBranchFlags(tmpGIBAdresList);
        tmpGIBAdresList.First();
        return &tmpGIBAdresList;
    });
}

DataSet* TdmDTP::GetCustomerByVN(const QString& taxNo, const TDocumentsType& kinds) {
    return GetKullaniciListesi(taxNo, StartOfRegister, false, kinds);
}

} // namespace kavrel
