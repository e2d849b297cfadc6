#pragma once

// All that the file of a screen needs of the toolkit.

#include "platform/data/data_source.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
