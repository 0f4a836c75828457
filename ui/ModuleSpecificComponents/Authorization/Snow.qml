import QtQuick
import QtQuick.Particles

// Seasonal snow over the login screen.
Item {
    ParticleSystem {
        id: particles
    }
    ImageParticle {
        system: particles
        source: "qrc:/ui/Images/snowflake.png"
        colorVariation: 0.3
        alpha: 0.8
        alphaVariation: 0.4
        rotationVariation: 360
        rotationVelocityVariation: 30
    }
    Emitter {
        system: particles
        width: parent.width
        height: 1
        emitRate: 3
        lifeSpan: 8000
        lifeSpanVariation: 2000
        size: 16
        sizeVariation: 12
        endSize: 8
        velocity: PointDirection { y: 60; yVariation: 30; xVariation: 20 }
        acceleration: PointDirection { y: 5; xVariation: 10 }
    }
}
