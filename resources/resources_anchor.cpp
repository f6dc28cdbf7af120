// Keeps the resource object library non-empty while no .qrc file exists.
namespace ardel { int resourcesAnchor = 0; }
