#include "edocuments/qnb/qnb_texts.h"

#include <map>

namespace kavrel::qnb {
namespace {

QString textOf(const std::map<int, QString>& texts, int state) {
    const auto found = texts.find(state);
    return found == texts.end() ? "Bilinmiyor " + QString::number(state) : found->second;
}

} // namespace

QString DocumentStateText(int state) {
    static const std::map<int, QString> texts{{1, "Alındı, işlenmeyi bekliyor"},
                                              {2, "İşlenemedi. aciklama alanında hata mesajı bulunabilir"},
                                              {3, "İşlendi, gönderime hazır"}};
    return textOf(texts, state);
}

QString SendStateText(int state) {
    static const std::map<int, QString> texts{{0, "Gönderilemedi"},
                                              {1, "Gönderilecek"},
                                              {2, "Gönderildi"},
                                              {3, "GİB merkez yanıtı geldi"},
                                              {4, "Alıcı yanıtı geldi"}};
    return textOf(texts, state);
}

QString AnswerStateText(int state) {
    static const std::map<int, QString> texts{{-1, "Yanıt gerekmiyor. Temel faturalar için yanıt beklenmez"},
                                              {0, "Yanıt bekleniyor. Ticari fatura için cevap bekleniyor"},
                                              {1, "Red cevabı geldi"},
                                              {2, "Kabul cevabı geldi"}};
    return textOf(texts, state);
}

QString jsonOf(std::initializer_list<std::pair<QString, QString>> members) {
    QStringList written;
    for (const auto& [key, value] : members)
        written << QString("\"%1\":\"%2\"").arg(jsonEscaped(key), jsonEscaped(value));
    return '{' + written.join(", ") + '}';
}

QString jsonEscaped(const QString& text) {
    QString escaped;
    for (const QChar letter : text) {
        if (letter == '"' || letter == '\\')
            escaped += '\\' + QString(letter);
        else if (letter.unicode() < 0x20)
            escaped += QString("\\u%1").arg(letter.unicode(), 4, 16, QChar('0'));
        else
            escaped += letter;
    }
    return escaped;
}

} // namespace kavrel::qnb
