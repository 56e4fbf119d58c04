// Helpers for forms and their controls: kinds of controls, lists, trees,
// list views, grids, text boxes and the options dialog's list.
#pragma once
