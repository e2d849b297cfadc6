#pragma once

namespace kavrel {

class Field;

/// Makes the picture in a field that is being edited black and white, as label printers need it. A field without a
/// picture stays as it is.
void ConvertMonochorome(Field& jpgBlob);

} // namespace kavrel
