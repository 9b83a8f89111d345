// A text 3D Metafile as other libraries write it: a camera, lights and view
// hints in containers, with objects our table has no row for (Light,
// AttenuationType, RenderMode, a nested CameraOrbit), before a quad Mesh
// with a material.
#pragma once

inline constexpr char kForeignMetafile[] =
    "3DMetafile ( 1 6 Normal toc> )\r\n"
    "# camera\r\n"
    "Container (\r\n"
    "  ViewAngleAspectCamera ( 0.785398 1.33333 )\r\n"
    "  CameraPlacement ( 0 0 10 0 0 0 0 1 0 )\r\n"
    "  CameraRange ( 0.1 100 )\r\n"
    ")\r\n"
    "BeginGroup ( LightGroup ( ) )\r\n"
    "Container (\r\n"
    "  Light ( True 0.75 1 1 1 )\r\n"
    "  AttenuationType ( None )\r\n"
    ")\r\n"
    "Container ( DirectionalLight ( 0 0 -1 True ) LightData ( True 1 1 1 1 ) )\r\n"
    "EndGroup ( )\r\n"
    "Container (\r\n"
    "  ViewHints ( )\r\n"
    "  RenderMode ( Solid )\r\n"
    "  CameraOrbit ( 0.5 ( 1 2 ( 3 ) ) \"orbit\" )\r\n"
    ")\r\n"
    "Container (\r\n"
    "  Mesh ( 4 0 0 0 1 0 0 1 1 0 0 1 0 1 0 4 0 1 2 3 )\r\n"
    "  Container ( AttributeSet ( ) DiffuseColor ( 0.8 0.2 0.2 ) )\r\n"
    ")\r\n";
