#pragma once

#include <QString>

namespace kavrel {

/// What a state code of a listed incoming document means; "...Bilinmiyor" for an unknown one.
QString DurumKoduMetni(int code);

} // namespace kavrel
