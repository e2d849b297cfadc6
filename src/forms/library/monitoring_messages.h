#pragma once

#include <QString>

/// Messages for the panels of the production floor, and the periods of the production-monitoring screens.
namespace kavrel {

class Field;
class TupImageComboBox;

/// Tells the panels of the stations planned for a job that its quantity changed; without planned stations, the
/// given one.
void PanellereMesajGonder(int PWorkStationId, int IslemYapilacakPID, double EskiIsMiktar, double NewIsMiktar);
/// Leaves one message for the panel of a station's device; nothing for a station without a device.
void KvamMesajKaydet(int PworkStationId, int Pid, const QString& Mesaj, bool PidRefresh);

/// The period choices of the screens; with `Gun` only whole days.
void KvamScrZamanFiltresiEkle(TupImageComboBox& cb, bool Gun);
/// Sets the start and end of the chosen period into the fields, by the server's clock.
void KvamScrBasBitSaat(int Tip, Field& StartFld, Field& EndFld);

/// The seconds of one cycle at a speed given in a cycle unit; 0 for no speed.
double GetSpeedDuration(double Speed, int CycleUnit);

} // namespace kavrel
