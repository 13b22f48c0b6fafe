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
/// sibling ("... Condensed", "... Narrow"); down to 60 % of the font's size, and smaller
/// only where nothing from there up fits. Faces with the design's metrics (MS Sans Serif,
/// Arial, Liberation Sans) are left as they are when the style asked for is installed (not
/// made up from another), and so is a group that fits already. Text fits when its ink does,
/// glyphs that lean out of their advances included: labels (line by line as the label
/// breaks and spaces them, clear of any control that reaches into the box from below or a
/// line across its top; a label gets contents margins where its glyphs lean out, or to keep
/// its text below such a line, and a label that is not wrapped gets the margins its text
/// needs on its own, so that sizing it to its text afterwards keeps the ink inside), buttons
/// and check boxes (the text inside the style's contents rectangle, and no wider than the
/// button), frames' captions (clear of the controls inside), and text boxes with position
/// alphabets (every text of them). Call it with the controls at their table geometry,
/// before any label is sized to its text.
void FitFontsToBoxes(QWidget* root);

}  // namespace velmora
