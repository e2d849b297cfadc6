#include "core/session/session.h"
#include "core/session/workstation.h"
#include "edocuments/dtp/despatch_messages.h"
#include "edocuments/dtp/dtp_module.h"
#include "edocuments/dtp/invoice_messages.h"
#include "edocuments/incoming/list_merge.h"
#include "platform/os/files.h"

#include <QScopeGuard>

namespace kavrel {

using namespace dtp;

namespace {

constexpr int NoIncomingList = -767, NoArchiveList = -667;
constexpr int AwaitingAnswer = 25;

void describeKind(DataSet& row, const invoices::InvoiceInfoResult& invoice) {
    row["InvoiceId"] = invoice.InvoiceId;
    row["Invoicetypecode"] = invoice.Invoicetypecode;
    row["Currency"] = invoice.DocumentCurrency;
    SetFieldFromText(row, "ChargeTotal", invoice.Payableamount);
}

void describeKind(DataSet& row, const despatches::DespatchInfoResult& dispatch) {
    row["DespatchId"] = dispatch.DespatchId;
    row["Despatchtypecode"] = dispatch.Despatchadvicetypecode;
}

template <class Info>
std::vector<ListedDocument> listed(const std::vector<Info>& documents) {
    std::vector<ListedDocument> result;
    for (const Info& document : documents) {
        result.push_back({document.UUID, document.StatusCode == AwaitingAnswer, [&document](DataSet& row) {
                              row["ReceiverPostBoxName"] = document.ReceiverPostBoxName;
                              row["SenderPostBoxName"] = document.SenderPostBoxName;
                              row["Partyname"] = document.Partyname;
                              row["Issuedate"] = document.Issuedate;
                              row["Sendertaxid"] = document.Sendertaxid;
                              row["Receivertaxid"] = document.Receivertaxid;
                              row["Profileid"] = document.Profileid;
                              row["StatusCode"] = document.StatusCode;
                              describeKind(row, document);
                          }});
    }
    return result;
}

/// The desks show a refusal as the list's only row.
template <class Reply>
void listRefusal(TupMemoryData& list, const Reply& reply) {
    list.CloseOpen();
    list.append({{"UUID", QString::number(reply.ErrorCode)}, {"Partyname", reply.ServiceResultDescription}});
}

} // namespace

int TdmDTP::GetAvailableDocsByDate(const QDateTime& from, const QDateTime& to, Component* desk) {
    const bool ofDispatches = deskDocumentsOf(desk).value_or(DeskDocuments{}).are(dteDespatch, edocIn);
    const TDocumentType kind = ofDispatches ? dteDespatch : dteInvoice;
    TupMemoryData& list = kind == dteDespatch ? tmpGelenIrsaliyeler : tmpGelenFaturalar;
    const auto take = [&](const auto& reply, const auto& documents) {
        if (refused(reply)) {
            listRefusal(list, reply);
            return NoIncomingList;
        }
        const auto restoreFilter = qScopeGuard([&list, filter = list.Filter()] { list.setFilter(filter); });
        list.setFilter({});
        list.CloseOpen();
        if (const QString file = savedIncomingListFile(kind, desk); fileExists(file)) {
            TupMemoryData saved;
            loadRowset(saved, readFile(file));
            list.LoadFromDataSet(saved);
        }
        DocumentToTmpTable(list, kind, listed(documents), desk);
        return 0;
    };
    return showingErrors("GetAvaliableInvoices", NoIncomingList, [&] {
        if (ticketOf(kind).isEmpty()) {
            MsgUyar("Servisle bağlantı kurulamadı!", mtWarning);
            return NoIncomingList;
        }
        if (kind == dteDespatch) {
            const auto reply = call(kind, despatches::GetAvailableDespatchesByDate{.StartDate = from, .EndDate = to});
            return take(reply, reply.Despatches);
        }
        const auto reply = call(kind, invoices::GetIncomingInvoicesByIssueDate{.StartDate = from, .EndDate = to});
        return take(reply, reply.Invoices);
    });
}

int TdmDTP::GetEArchiveInvoicesByDate(const QDateTime& from, const QDateTime& to) {
    return showingErrors("GetEArchiveInvoicesByDate", NoArchiveList, [&] {
        if (ticketOf(dteArchiveInvoice).isEmpty()) {
            MsgUyar("Servise bağlantı kurulamadı!", mtWarning);
            return NoArchiveList;
        }
        const auto reply =
            call(dteArchiveInvoice, invoices::GetEArchiveInvoicesByDate{.StartDate = from, .EndDate = to});
        if (refused(reply) || reply.Invoices.empty())
            MsgUyar(reply.ServiceResultDescription, mtWarning);
        if (refused(reply)) {
            listRefusal(tmpGelenFaturalar, reply);
            return NoArchiveList;
        }
        tmpGelenFaturalar.CloseOpen();
        DocumentToTmpTable(tmpGelenFaturalar, dteInvoice, listed(reply.Invoices), nullptr);
        return 0;
    });
}

} // namespace kavrel
