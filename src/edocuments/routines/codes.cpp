#include "edocuments/routines/codes.h"

#include "core/lookups/countries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/database.h"

#include <QHash>

namespace kavrel {

QString CountryNameToCode(const QString& name) {
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> byName;
        for (const Country& country : countryList())
            if (!country.iso.isEmpty() && !byName.contains(country.name))
                byName.insert(country.name, country.iso);
        return byName;
    }();
    return codes.value(name);
}

QString GetUniCodeByCurrCode(const QString& code) {
    return db().scalar("SELECT UNICODE FROM GLBCURR WHERE CURRCODE = :CODE", code).toString();
}

QString GetCurrCodeByUniCode(const QString& code) {
    return db().scalar("SELECT CURRCODE FROM GLBCURR WHERE UNICODE = :CODE", code).toString();
}

int GetStockUnitIdByCode(const QString& code) {
    const Value id = db().scalar("SELECT UNITID FROM STOCKUNIT WHERE COMPANYID = :CI AND UNITCODE = :CODE",
                                 session().CompanyId, code);
    return id.isNull() ? -1 : id.toInt();
}

QString GetEDocumentErrorText(int code) {
    static const QHash<int, QString> texts = {
        {2, "XML validasyon hatası. ilgili Faturanın Sorgusunu inceleyin"},
        {5, "Zaman aşımı oluştu, Tekrar deneyin !"},
        {6, "Kullanıcı Kodu,Parola geçersiz !"},
        {7, "Fatura Listele Hatası"},
        {8, "eFatura Kullanıcı bilgisi Servisi Hatası"},
        {9, "Belge İndir Servis hatası"},
        {10, "Tüm Belgeleri indir Hatası"},
        {11, "Fatura Gönderirken ilgili Fatura bulunamadı(SQLSorgu RowCount=0)"},
        {12, "Fatura Gönderme servisi hatalı"},
        {13, "Fatura Yanıtlama Hatası"},
        {14, "Giden Fatura Sorgulama hatalı veya eksik UUID"},
        {15, "Giden Fatura Sorgulama hatası"},
        {20, "Gelen Fatura Sorgulama Hatası"},
        {100, "Servislerden biri Döndürmesi gereken Kodu döndürmemiş (VAHİM bir DURUM)"},
        {102, "Kullanıcılar Listesi alınamadı"},
        {300, "Parametre Komut hatası, algılandı !"},
        {301, "Parametresiz Çalıştırılmış olabilir"},
        {-89, "Bilinmeyen .NET hatası"},
        {-1, "\"eFatura\" Eklentisi bulunamadı"},
    };
    return texts.value(code, QString("Bilinmeyen Servis Hatası (%1)").arg(code));
}

void ShowEDocumentError(int code) { MsgUyar(QString("(%1) %2").arg(code).arg(GetEDocumentErrorText(code))); }

} // namespace kavrel
