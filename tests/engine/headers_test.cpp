/*
 * Compiles these headers together and checks a new tree's root name.
 */
#include <gtest/gtest.h>

#include "engine/canvas_renderer.h"
#include "engine/scene_tree.h"

TEST(EngineHeaders, TreeHasRoot) {
    quill::SceneTree tree;
    EXPECT_EQ(tree.root().name(), "root");
}
