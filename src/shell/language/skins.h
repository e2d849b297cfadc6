#pragma once

#include <QStringList>

/// A skin is a file NAME.skinres in the folder Skins of the data folder. It tints the windows:
///
///     [Colors]
///     Window=#eef3ee
///     Highlight=#1d8048
namespace kavrel {

/// The file names, sorted.
QStringList availableSkins();
/// The key of the user's skin in the section GORUNUM.
QString skinSettingKey();
/// Applies the user's skin, or the standard look when he has none or it is not valid.
void SetSkin();

} // namespace kavrel
