#pragma once
// The mesh names a platform::Renderer may ask for, and the conventions of their shapes: the
// scene builder names them, the renderer builds and draws them.
//
// Sizes: every mesh fits its unit box (-0.5..0.5 on each axis, scaled by Renderer::size and the
// object's transform) unless said otherwise below. Apparatus is modelled at the gymnasts' scale,
// standing on the floor's top at the object's origin.
//
// Colours: materials[0].color is the colour of the plain shapes and of the gem, a figure's shirt
// and a gymnast's skin; materials[1].color a gymnast's outfit. The scenery models (floor, rooms,
// apparatus) are painted and keep their own colours.
namespace mesh {

// Plain shapes: centred unit box, sphere of diameter 1, cylinder of diameter 1 and height 1
// along y, and a unit square in the xz plane facing up.
inline constexpr const char* kBox = "box";
inline constexpr const char* kSphere = "sphere";
inline constexpr const char* kCylinder = "cylinder";
inline constexpr const char* kPlane = "plane";

// Training floor: a unit block (its top at y 0.5) with a sprung-floor top, border and lines.
// Scaled to (width, 0.1, depth) its top sits at 0.05, where the gymnast stands.
inline constexpr const char* kFloorMat = "floor_mat";
// A faceted gem of diameter 1 (a thrown tournament gem); materials[0] tints it.
inline constexpr const char* kGem = "gem";
// A confetti shower filling its unit box: pieces fall from the top to the bottom and start
// again, for as long as the object is shown. It moves with scene time.
inline constexpr const char* kConfetti = "confetti";
// An audience member or judge, one unit tall with its feet at the origin, facing +z. Its
// Animator "State": 0 stands still, 1 cheers. materials[0] is the shirt.
inline constexpr const char* kFigure = "figure";

// The two gymnasts, kGymnastHeight units tall (so that the close camera sees a whole flip),
// feet at the origin, facing +z, posed by the Animator on the same object or a parent.
// materials[0] is the skin (its float "_Metallic", 0..0.7, the shade from light to dark),
// materials[1] the outfit, and its float "_Look" the look it wears (an index in kLooks of
// record/looks.h; 0 none): the parts the look's pattern names wear its second colour.
inline constexpr const char* kGymnastMale = "gymnast_male";
inline constexpr const char* kGymnastFemale = "gymnast_female";
inline constexpr float kGymnastHeight = 0.82f;

// Level backdrops, each a whole room around the floor, drawn at their object's transform with
// the origin at the floor centre: 1 school gym, 2 club hall, 3 regional arena, 4 national arena
// with flags, 5 stadium. They ignore `size` beyond scaling the whole room.
inline constexpr const char* kBackdrops[5] = {"backdrop_1", "backdrop_2", "backdrop_3", "backdrop_4",
                                              "backdrop_5"};

// Apparatus at the gymnasts' scale (the beam's top at 0.66); origin at the centre of the
// footprint on the floor, long side along x.
inline constexpr const char* kBeam = "beam";
inline constexpr const char* kVault = "vault";
inline constexpr const char* kBars = "bars";
inline constexpr const char* kRings = "rings";
// Three-step winners' podium (2nd, 1st, 3rd along x) and a judges' table facing -z.
inline constexpr const char* kPodium = "podium";
inline constexpr const char* kJudgesTable = "judges_table";

}  // namespace mesh
