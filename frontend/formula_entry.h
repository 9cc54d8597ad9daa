// Formula entry: typing, changing or emptying the formula of one slot.
#pragma once

// Edits slot i (0..6, asserted; an optimised build ignores any other) on its
// row until it holds a formula that builds or nothing; the slot invariants
// hold on return.
void edit_formula(int i);

// While slot i is being edited, the text it held when the edit began ("" for
// a slot that was empty); otherwise none.
const char* text_before_edit(int i);
