#pragma once
// The About window described once: its picture and texts at their places, in
// their colours. Each face builds the window from this.

#include "ui/form_design.h"

const qh::ui::FormDesign& form2Design();
