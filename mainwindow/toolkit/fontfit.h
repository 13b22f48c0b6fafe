// The faces of the old designs are not on every desktop, and most faces that stand in for
// them are wider or taller: text that fitted its box would be cut or run into its
// neighbour. Fitting keeps every box where the window's table puts it and gives the text
// a size that fits instead.
#pragma once

class QWidget;

namespace velmora {

/// For each group of text controls under root that share one font, picks the largest pixel
/// size up to the font's own at which the text of every control of the group fits the box
/// it has now, in the font's face or, where that gives a larger size, in its condensed
/// sibling ("... Condensed", "... Narrow"); at most down to 60 % of the font's size. Faces
/// with the design's metrics (MS Sans Serif, Arial, Liberation Sans) are left as they are,
/// and so is a group that fits already. Text fits when its ink does: labels (a wrapping one
/// word by word, and short of any control that reaches into its box from below), buttons
/// and check boxes (the text inside the style's contents rectangle, and no wider than the
/// button), frames' captions (clear of the controls inside), and text boxes with position
/// alphabets (their widest text). Call it with the controls at their table geometry,
/// before any label is sized to its text.
void FitFontsToBoxes(QWidget* root);

}  // namespace velmora
