#pragma once

#include <QString>
#include <vector>

/// What a purchase request keeps in step with the sources of its lines when it is saved: a production order line's
/// requested quantity (ROOT 8021) and a mould line's movements and process status (ROOT 8034).
namespace kavrel {

class Record;
class Value;

/// A stored line of the request `id`, saved under the screen `formCode`, that goes: a production order line's requested
/// quantity falls by what the line asked for, less `stillAsked` (what a line of the changed request still asks of the
/// same production order line), and a mould line loses the request's movements and is no longer requested.
void giveBackRequestSource(int formCode, int id, const Record& line, double stillAsked = 0);

/// Once the request is written, inside its save, with its header as stored: each line of the stored request that it
/// was changed from (`stored`, none for a new request) gives back what it asked, each written line from a mould line
/// adds its movement and marks that line as requested for purchase, and the states of the request and its lines are
/// worked out again.
void settleSavedRequest(int formCode, const Record& header, const std::vector<Record>& stored);

/// Why the stored request `id` may not be deleted: documents took lines of it, or a stage has approved it; empty when
/// it may. Its withdraw refuses with it, and its screen tells it before it asks.
QString requestDeleteRefusal(int id);

inline const QString CancellationNeedsNote =
    "Talebi İptal Ettiğinizde İptal Eden Personeli ve Not Girmek Zorundasınız.";

inline const QString LinkedLineUnchangeable = "Bu Satır Teklif veya Siparişlere Bağlanmıştır. Düzenlenemez.! ";
inline const QString OrderedLineUndeletable = "Bu Satır ile ilgili sipariş oluşturulmuş Silemezsiniz.";
inline const QString ApprovedRequestLocked = "Son Onayı Verilmiş Talebin Tarihi, Dövizi ve Satırları Değiştirilemez.";

/// Why the stored request (its header and lines as stored) may not become the changed one (`header`, `lines`); empty
/// when it may. A line that offers, orders, dispatches or invoices took (`takenLines`, by ITEMNO) keeps all but its
/// status and rejection reason, and stays; a closed line stays; and while the approvals are on, a request whose final
/// approval stands keeps its date, currency and lines as they were approved. Its save refuses with it, before anything
/// is locked and again with the books held.
QString requestChangeRefusal(const Record& storedHeader, const std::vector<Record>& storedLines,
                             const std::vector<int>& takenLines, const Record& header,
                             const std::vector<Record>& lines);

inline const QString PastRequiredDate = "İstenen Tarih Bugünden önce olamaz!";

/// Whether the line asks anew for its quantity: it is new (`stored`, the stored line of its number, is null) or
/// names another stock or quantity. Only such a line is held to its stock's minimum, on its screen and by its save; a
/// stored line that a later minimum leaves below it stays as it is.
bool asksQuantityAnew(const Record& line, const Record* stored);

/// Whether the line is dated anew: new, or of another required date or status. Only such a line is held to a date not
/// before today, on its screen and by its save; a stored line keeps a day since passed.
bool datedAnew(const Record& line, const Record* stored);

/// Why a line of the stock may not ask for the quantity: it is below the stock's minimum request quantity. Empty when
/// it may. The screen refuses such a line as it is typed, and the save one that is new or asks anew.
QString minimumQuantityRefusal(int stock, double quantity);

/// Whether a line of the status is open and needed by a day before today. Such a line, new or dated anew, is refused
/// where the past dates are refused (`YESNO_ISTTARIHKONTROL`) and is otherwise needed today, on its screen and by its
/// save.
bool neededInThePast(int status, const Value& requiredDate);

/// Whether a request of this header and note may be stored: a cancelled one names who cancelled it, and has a note.
/// Its save refuses one that does not, and its screen tells it before it saves.
bool cancellationComplete(int status, int cancelledBy, const QString& note);

} // namespace kavrel
