#include "crm/service/customer_requests.h"

namespace kavrel {

namespace {
constexpr auto Rule = " ------------------------------";
constexpr int Concluded = 2, Rejected = 3;
} // namespace

RequestMail receivedMail(const RequestMailFacts& facts) {
    const QString id = QString::number(facts.requestId);
    const QString fee = facts.hasAgreement
                            ? QString()
                            : " SİSTEMDE DESTEK ANLAŞMANIZ BULUNMADIĞI İÇİN YAPILACAK İŞLEMLER TARAFINIZA FATURA "
                              "EDİLEBİLİR\r ÜCRET : " +
                                  QString::number(facts.dailyFee, 'f', 0) + " TL (1 ADAM/GÜN) + KDV DİR.";
    const QStringList lines{fee,
                            "",
                            "   Sayın İlgili ",
                            " Destek talebiniz sistemimizde kayda girmiştir. En kısa süre içinde talebinize yanıt "
                            "verilecektir.",
                            " Destek talep referans numaranız :" + id,
                            " İyi çalışmalar dileriz.",
                            "",
                            "",
                            Rule,
                            " Sistemde Kayıtlı Talep Detayı : ",
                            Rule,
                            facts.requestNote,
                            Rule};
    return {.subject = "d o r v Destek Talebiniz. Ref. No : " + id +
                       (facts.hasAgreement ? QString() : QString("  (BU İŞLEM FATURALANDIRILABİLİR)")),
            .body = lines.join('\r') + '\r'};
}

RequestMail concludedMail(const RequestMailFacts& facts) {
    const QString id = QString::number(facts.requestId);
    QString work;
    for (size_t n = 0; n < facts.work.size(); ++n)
        work += QString::number(n + 1) + ". " + facts.work[n] + '\r';
    const QString note = facts.status == Concluded ? "Not: Lütfen Talebinizin Tamamlandığını doğrulayınız.\r       2 "
                                                     "iş günü içinde doğrulanmayan talepler doğrulanmış sayılacaktır.\r"
                                                   : QString();
    const QString reason = facts.status == Rejected ? "\rRed Edilme Sebebi : " + facts.resultNote + "\r\r" : QString();
    const QString body = "Sayın İlgili, \rDestek Talep Referans Numaranız :" + id + " olan talebiniz sonuçlanmıştır." +
                         "\rSonuç : '" + facts.statusText + "'\r" + reason + "\r" + note + "\r\r" +
                         "İyi çalışmalar dileriz.\r\r\rSistemde Kayıtlı Talep Detayı :\r" +
                         "------------------------------\r" + facts.requestNote + "\r\rYapılan İşlemler :\r" +
                         "------------------------------\r" + work;
    return {.subject = "k a v r e l  " + id + " Ref.Nolu Talebiniz Sonuçlanmıştır.", .body = body};
}

RequestMail waitingMail(const RequestMailFacts& facts) {
    const QString id = QString::number(facts.requestId);
    const QString body = "Sayın " + facts.employeeName + "\rYeni Destek talep referans numaranız :" + id +
                         "\rİyi çalışmalar dileriz.\r\r\r------------------------------\rTalep Detayı :\r"
                         "------------------------------\r" +
                         facts.requestNote + "\r------------------------------\r";
    return {.subject = "\"Yeni Destek Talebiniz Var.\" Ref.No : " + id, .body = body};
}

} // namespace kavrel
