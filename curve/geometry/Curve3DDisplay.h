#pragma once

namespace Marrowby::Quillon {

// What an editor shows of a curve and which of its panels are open. Kept in level files with the
// curve; play never reads it.
struct Curve3DDisplay {
    bool showPositionHandles = true;
    bool showPointSelectionWindow = true;
    bool showNormals = false;
    bool showTangents = false;
    bool mainCategoryExpanded = true;
    bool meshGenerationCategoryExpanded = false;
    bool textureCategoryExpanded = false;
    bool preferencesCategoryExpanded = false;
    bool advancedCategoryExpanded = false;
};

}  // namespace Marrowby::Quillon
