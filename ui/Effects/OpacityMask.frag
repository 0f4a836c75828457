#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float invertMask;
};
layout(binding = 1) uniform sampler2D source;
layout(binding = 2) uniform sampler2D opacityMaskSource;

void main()
{
    float alpha = texture(opacityMaskSource, qt_TexCoord0).a;
    if (invertMask > 0.5)
        alpha = 1.0 - alpha;
    fragColor = texture(source, qt_TexCoord0) * alpha * qt_Opacity;
}
