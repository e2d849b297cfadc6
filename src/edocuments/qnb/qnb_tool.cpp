// The integrator's own e-invoice program, which answers received invoices and asks the register on the module's
// behalf. It is a command in the settings, run without a shell: each switch is one argument.
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/settings/settings.h"
#include "edocuments/qnb/qnb_module.h"
#include "edocuments/routines/codes.h"
#include "platform/os/programs.h"

namespace kavrel {
namespace {

constexpr int NotRun = -1, Rejected = 5, Registered = 1;
constexpr auto ToolLimit = std::chrono::minutes(2);

} // namespace

QString TdmFINANSBANK::toolCommand() { return IniReadString(ToolSection, ToolKey).trimmed(); }

int TdmFINANSBANK::ExecEFatura(const QStringList& switches) {
    const QStringList command = splitArguments(toolCommand());
    if (command.isEmpty()) {
        MsgUyar("EFB : e-Fatura uygulaması ayarlanmamış; işlem yapılmadı.", mtError);
        return NotRun;
    }
    try {
        return runProgram({.program = command.front(), .arguments = command.mid(1) + switches}, ToolLimit).exitCode;
    } catch (const Error& error) {
        MsgUyar("EFB : e-Fatura uygulaması çalıştırılamadı; işlem yapılmadı.\n" + error.message(), mtError);
        return NotRun;
    }
}

int TdmFINANSBANK::ReddEt(const QString& gonderenEtiket, const QString& aliciTCKVN, const QString& aliciEtiket,
                          const QString& belgeNo, const QString& UID, const QString& Gerekce, const QString& redTur) {
    const int result =
        ExecEFatura({"/YANITLA", "/CEVAPKOD:RED", "/CEVAPNOTU:" + Gerekce, "/GONDERENETIKET:" + gonderenEtiket,
                     "/ALICITCKVN:" + aliciTCKVN, "/ALICIETIKET:" + aliciEtiket, "/BLGN:" + belgeNo, "/BELGEUID:" + UID,
                     "/FATTIP:" + redTur});
    if (result != 0) {
        // The program's own codes; one that did not run has said why.
        if (result > 0)
            ShowEDocumentError(result);
        return result;
    }
    UpdateDocumentStatus(UID, "RED", "RED:" + ServerDate().toString("yyyyMMdd") + ":" + redTur + ":" + Gerekce,
                         dteInvoice);
    return Rejected;
}

int TdmFINANSBANK::GelenFaturaSorgula(const QString& ettn, rSorguYaniti&) {
    return ExecEFatura({"/GEBS", "/BLGUID:" + ettn, "/BLGT:FATURA"});
}

bool TdmFINANSBANK::CheckCustomerTaxId(const QString& VN) { return ExecEFatura({"/KS", "/ALICI:" + VN}) == Registered; }

QString TdmFINANSBANK::RejectDocument(const QString& uuid, const QString& reason, const QString& receiverAlias,
                                      const QString& receiverTaxNo, const QString& number, TDocumentType kind) {
    if (kind != dteInvoice || toolCommand().isEmpty()) {
        return "Hata : QNB Finansbank'ın servisi gelen faturalara yanıt göndermeyi sunmuyor; fatura reddedilmedi. "
               "Yanıtı entegratörün kendi uygulamasından verin.";
    }
    const int result =
        ReddEt(GetCompanyEtiket(), receiverTaxNo, receiverAlias, number, uuid.section(';', 0, 0), reason, "FATURA");
    return result == Rejected ? "Fatura Başarı İle Red Edildi"
                              : QString("Hata : (%1) e-Fatura uygulaması faturayı reddetmedi.").arg(result);
}

} // namespace kavrel
