"""The kit's first-person level: its scene (assets/scenes/kit_level.json),
its assets (assets/assets/kit_level.json), its templates
(assets/templates/kit_*.json) and the surface table (resources/SurfaceDetector.json).
Everything in it is a kit component or an engine one. tools/make_scenes.py
writes it with the game's scenes; run that after changing it:

    python3 tools/make_scenes.py

The field: a terrain of grass with a dirt road from the start (south) to the
far end (north), walls and crates for cover, a concrete bunker with a metal
roof (one mesh, two materials), a metal platform reached by a ladder, target
dummies at 12 to 75 m that respawn, and red barrels that blow up.
"""
import math

from make_scenes import (BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT, CENTRE, ENEMY_LAYER, FULL, NO_QUERY_LAYER, PLAYER_LAYER,
                         TOP, UI_LAYER, canvas, comp, events, obj, rect, ref, visual, write)

# A layer beside the game's: the first-person weapon models, which only the weapon camera draws.
WEAPON_LAYER = 10
LAYERS = {str(WEAPON_LAYER): "Weapon"}

SCENE_NAME = "Scene"
SCENE_FILE = "scenes/kit_level.json"

# The terrain: FIELD metres a side, its corner at (-FIELD/2, 0, -FIELD/2).
FIELD = 100
HEIGHT_RES = 33
WEIGHT_RES = 64
ROAD_HALF_WIDTH = 3.5
PLAYER_START = (0, 0, -36)


def mat(name, color="#FFFFFF", texture=None):
    fields = {"color": color}
    if texture:
        fields["mainTexture"] = texture
    return {"class": "Material", "name": name, "fields": fields}


def tex(name, side, color):
    return {"class": "Texture", "name": name, "fields": {"width": side, "height": side, "color": color}}


def solid(id_, pos, size, material, *, rot=None, layer=None, name=None):
    """A box that stops the player and shots: a collider on the object, the drawn cube as its child."""
    return obj(id_, name, pos=pos, rot=rot, layer=layer, comps=[comp("BoxCollider", size=list(size))],
               children=[obj(id_ + "Mesh", scale=size, layer=layer, comps=visual("Cube", material))])


# --- The ground ----------------------------------------------------------------------------

def ground_height(x, z):
    """Metres above 0 at a point of the field: flat play space, a berm rising at the edges."""
    edge = max(abs(x), abs(z))
    rise = max(0.0, edge - (FIELD / 2 - 10)) / 10
    return round(4.0 * rise * rise, 4)


def dirt_weight(x, z):
    """How much a point is road: the north-south road and a patch round the platform."""
    road = max(0.0, min(1.0, (ROAD_HALF_WIDTH + 1 - abs(x + 2 * math.sin(z / 9))) / 2))
    patch = max(0.0, min(1.0, (7 - math.hypot(x - 14, z - 8)) / 2))
    return round(max(road, patch), 3)


def terrain_data():
    step = FIELD / (HEIGHT_RES - 1)
    top = 6.0
    heights = [round(ground_height(-FIELD / 2 + i * step, -FIELD / 2 + j * step) / top, 5)
               for j in range(HEIGHT_RES) for i in range(HEIGHT_RES)]
    cell = FIELD / WEIGHT_RES
    weights = []
    for j in range(WEIGHT_RES):
        for i in range(WEIGHT_RES):
            d = dirt_weight(-FIELD / 2 + (i + 0.5) * cell, -FIELD / 2 + (j + 0.5) * cell)
            weights += [round(1 - d, 3), d]
    return {"class": "TerrainData", "name": "KitTerrain", "fields": {
        "size": [FIELD, top, FIELD], "heightResolution": HEIGHT_RES, "heights": heights,
        "layers": [{"textureName": "KitGrass", "texture": "KitGrass"}, {"textureName": "KitDirt", "texture": "KitDirt"}],
        "weightWidth": WEIGHT_RES, "weightHeight": WEIGHT_RES, "weights": weights}}


def terrain():
    """The terrain draws grass (its first layer); the road is drawn by a strip of dirt quads just above it."""
    data = terrain_data()
    step = FIELD / (HEIGHT_RES - 1)
    collider_heights = [ground_height(-FIELD / 2 + i * step, -FIELD / 2 + j * step)
                        for j in range(HEIGHT_RES) for i in range(HEIGHT_RES)]
    road = []
    for k in range(-20, 21):
        z = k * 2.0
        x = -2 * math.sin(z / 9)
        yaw = math.degrees(math.atan2(-2 / 9 * math.cos(z / 9), 1))
        # Alternate heights, so that the overlaps of neighbours never fight over depth.
        road.append(obj(f"Road{k + 20}", pos=(round(x, 3), 0.02 + 0.005 * (k % 2), z), rot=(90, round(yaw, 2), 0),
                        scale=(2 * ROAD_HALF_WIDTH, 2.6, 1), comps=visual("Quad", "KitDirtMat", "Off")))
    road.append(obj("PlatformPatch", pos=(14, 0.02, 8), rot=(90, 0, 0), scale=(12, 12, 1),
                    comps=visual("Quad", "KitDirtMat", "Off")))
    ground = obj("Ground", pos=(-FIELD / 2, 0, -FIELD / 2), comps=[
        comp("Terrain", terrainData="KitTerrain"),
        comp("TerrainCollider", samplesX=HEIGHT_RES, samplesZ=HEIGHT_RES, heights=collider_heights,
             size=[FIELD, FIELD])])
    return data, [ground, obj("Road", children=road)]


# --- The bunker: one mesh, concrete walls (sub-mesh 0) and a metal roof (sub-mesh 1) -------

def bunker_mesh(width=8.0, depth=6.0, height=3.0, door=2.4):
    """Four walls with a doorway in the south wall, and a flat roof. Texture
    coordinates run one repeat per 2 m, so the concrete keeps its scale."""
    vertices, normals, uv, walls, roof = [], [], [], [], []

    def quad(corners, normal, target):
        base = len(vertices)
        for c in corners:
            vertices.append([round(v, 4) for v in c])
            normals.append(list(normal))
        # Texture coordinates from the quad's own extent: u along the first edge, v along the second.
        (a, b, _, d) = corners
        u_len = math.dist(a, b) / 2
        v_len = math.dist(a, d) / 2
        uv.extend([[0, 0], [u_len, 0], [u_len, v_len], [0, v_len]])
        target.extend([base, base + 1, base + 2, base, base + 2, base + 3])

    hw, hd, h = width / 2, depth / 2, height
    quad([(-hw, 0, hd), (hw, 0, hd), (hw, h, hd), (-hw, h, hd)], (0, 0, 1), walls)        # north, outside
    quad([(hw, 0, -hd), (hw, 0, hd), (hw, h, hd), (hw, h, -hd)], (1, 0, 0), walls)        # east
    quad([(-hw, 0, hd), (-hw, 0, -hd), (-hw, h, -hd), (-hw, h, hd)], (-1, 0, 0), walls)   # west
    half_door = door / 2
    quad([(-hw, 0, -hd), (-half_door, 0, -hd), (-half_door, h, -hd), (-hw, h, -hd)], (0, 0, -1), walls)
    quad([(half_door, 0, -hd), (hw, 0, -hd), (hw, h, -hd), (half_door, h, -hd)], (0, 0, -1), walls)
    quad([(-half_door, 2.2, -hd), (half_door, 2.2, -hd), (half_door, h, -hd), (-half_door, h, -hd)], (0, 0, -1), walls)
    quad([(-hw - 0.3, h, -hd - 0.3), (hw + 0.3, h, -hd - 0.3), (hw + 0.3, h, hd + 0.3), (-hw - 0.3, h, hd + 0.3)],
         (0, 1, 0), roof)
    return {"class": "Mesh", "name": "KitBunkerMesh",
            "fields": {"vertices": vertices, "normals": normals, "uv": uv, "subMeshes": [walls, roof]}}


def bunker(pos):
    return obj("Bunker", pos=pos, rot=(0, 20, 0), comps=[
        comp("MeshHolder", sharedMesh="KitBunkerMesh"),
        comp("Renderer", sharedMaterials=["KitConcreteMat", "KitMetalMat"]),
        comp("MeshCollider", mesh="KitBunkerMesh")])


# --- The platform and its ladder -----------------------------------------------------------

PLATFORM = (14, 0, 8)
PLATFORM_HEIGHT = 4.0


def platform():
    x, _, z = PLATFORM
    h = PLATFORM_HEIGHT
    parts = [solid("PlatformDeck", (x, h - 0.15, z), (6, 0.3, 6), "KitMetalMat")]
    for i, (dx, dz) in enumerate([(-2.7, -2.7), (2.7, -2.7), (-2.7, 2.7), (2.7, 2.7)]):
        parts.append(solid(f"PlatformPost{i}", (x + dx, (h - 0.3) / 2, z + dz), (0.3, h - 0.3, 0.3), "KitMetalMat"))
    # Waist-high walls round the deck: cover up there, with the ladder's gap in the south side.
    parts += [solid("PlatformRailNorth", (x, h + 0.5, z + 2.9), (6, 1, 0.2), "KitMetalMat"),
              solid("PlatformRailEast", (x + 2.9, h + 0.5, z), (0.2, 1, 6), "KitMetalMat"),
              solid("PlatformRailWest", (x - 2.9, h + 0.5, z), (0.2, 1, 6), "KitMetalMat"),
              solid("PlatformRailSouthWest", (x - 1.75, h + 0.5, z - 2.9), (2.5, 1, 0.2), "KitMetalMat"),
              solid("PlatformRailSouthEast", (x + 1.75, h + 0.5, z - 2.9), (2.5, 1, 0.2), "KitMetalMat")]
    # The wall the ladder leans on, under the deck's south edge: it holds a climber on the ladder.
    parts.append(solid("PlatformLadderWall", (x, (h - 0.3) / 2, z - 2.95), (3, h - 0.3, 0.1), "KitMetalMat"))
    return parts + [ladder((x, 0, z - 3.25), h + 1.0)]


def ladder(foot, height):
    """A climbable trigger in front of the rails and rungs; the controller climbs it along its up axis."""
    x, y, z = foot
    rungs = [obj(f"LadderRung{i}", pos=(0, 0.3 + 0.4 * i - height / 2, 0.05), scale=(0.8, 0.05, 0.05),
                 comps=visual("Cube", "KitMetalMat")) for i in range(int(height / 0.4) - 1)]
    rails = [obj(f"LadderRail{i}", pos=(s * 0.42, 0, 0.05), scale=(0.06, height, 0.06), comps=visual("Cube", "KitMetalMat"))
             for i, s in enumerate((-1, 1))]
    return obj("Ladder", pos=(x, y + height / 2, z), comps=[
        comp("BoxCollider", isTrigger=True, size=[1.0, height, 0.8], center=[0, 0, -0.3]),
        comp("Tarrow.Ladder", footstepSounds=["KitRung1", "KitRung2"])], children=rails + rungs)


# --- Cover ---------------------------------------------------------------------------------

def cover():
    walls = [((-7, 1.25, -22), (6, 2.5, 0.5), 0), ((8, 1.25, -16), (5, 2.5, 0.5), -15), ((-3, 1.0, -4), (4, 2, 0.5), 10),
             ((5, 1.5, 20), (8, 3, 0.6), 0), ((-12, 1.5, 24), (0.6, 3, 8), 0), ((20, 1.25, 30), (6, 2.5, 0.5), 30),
             ((-20, 1.25, 5), (0.5, 2.5, 7), 0)]
    parts = [solid(f"CoverWall{i}", p, s, "KitConcreteMat", rot=(0, r, 0) if r else None) for i, (p, s, r) in enumerate(walls)]
    crates = [(-2, -26), (3.2, -12), (-9, 14), (10, 34), (-16, -12), (22, -4), (1.5, 8)]
    for i, (cx, cz) in enumerate(crates):
        parts.append(solid(f"Crate{i}", (cx, 0.6, cz), (1.2, 1.2, 1.2), "KitWoodMat", rot=(0, 17 * i, 0)))
    # A stacked pair beside the road.
    parts.append(solid("CrateStack", (2.6, 1.8, 8.4), (1.2, 1.2, 1.2), "KitWoodMat", rot=(0, 40, 0)))
    # The far wall behind the long-range targets: a backstop for the shots.
    parts.append(solid("Backstop", (0, 2, 44), (30, 4, 1), "KitConcreteMat"))
    return parts


# --- Targets -------------------------------------------------------------------------------

def target(id_, pos, yaw=180, respawn=(6, 9)):
    """A dummy: a Character with a respawner and two hit zones, the head worth
    three times the body. What it leaves when it dies is the remains template."""
    # Each zone draws itself, so that a hit finds the zone's material (and shows its surface's effect):
    # the scale makes the unit capsule and sphere 0.3 m and 0.2 m round, the torso 1.3 m tall.
    body = obj(id_ + "Torso", "Torso", pos=(0, 1.05, 0), scale=(0.6, 0.65, 0.6), layer=ENEMY_LAYER, comps=[
        comp("CapsuleCollider", radius=0.5, height=2), comp("Tarrow.DamagePoint", damageModifier=1, surfaceIndex=4),
        *visual("Capsule", "KitTargetMat")],
        children=[obj(id_ + "Board", pos=(0, 0.154, -0.51), rot=(0, 180, 0), scale=(0.75, 0.69, 1),
                      comps=visual("Quad", "KitTargetBoardMat", "Off"))])
    head = obj(id_ + "Head", "Head", pos=(0, 1.95, 0), scale=(0.4, 0.4, 0.4), layer=ENEMY_LAYER, comps=[
        comp("SphereCollider", radius=0.5), comp("Tarrow.DamagePoint", damageModifier=3, surfaceIndex=4),
        *visual("Sphere", "KitTargetMat")])
    stand = obj(id_ + "Stand", pos=(0, 0.2, 0), scale=(0.5, 0.2, 0.5), comps=visual("Cylinder", "KitMetalMat"))
    return obj(id_, pos=pos, rot=(0, yaw, 0), layer=ENEMY_LAYER, comps=[
        comp("AudioSource", spatialBlend=1, minDistance=2, maxDistance=60),
        comp("Tarrow.Character", maxHealth=100, currentHealth=100, damageToPain=20, percentToPain=30,
             painSounds=["KitPain"], deathSound="KitDeath", deathLayer=NO_QUERY_LAYER,
             deathObjects=["template:KitTargetRemains"], deathDrops=["template:KitAmmoDrop"], destroyBodyDelay=0),
        comp("Tarrow.Respawner", spawnMode="StartPosition", minRespawnTime=respawn[0], maxRespawnTime=respawn[1],
             spawnSFX="KitRespawn", smoothScale=True, scaleSpeed=3)],
        children=[stand, body, head])


def targets():
    return [target("TargetNear", (-4, 0, -24)), target("TargetRoad", (1, 0, -8)),
            target("TargetBunker", (-12, 0, -6), yaw=200), target("TargetMid", (9, 0, 18)),
            target("TargetDeck", (PLATFORM[0] + 1, PLATFORM_HEIGHT, PLATFORM[2] + 1.5)),
            target("TargetFar1", (-6, 0, 39)), target("TargetFar2", (7, 0, 40), respawn=(10, 14))]


def barrel(id_, pos):
    """A red barrel that bursts: its death leaves a blast and its pieces."""
    # Its origin is its middle, where the blast starts: a blast on the ground would hide behind it.
    return obj(id_, pos=(pos[0], 0.55, pos[2]), comps=[
        comp("CapsuleCollider", radius=0.35, height=1.1),
        comp("Tarrow.Health", maxHealth=25, currentHealth=25, surfaceIndex=3,
             deathObjects=["template:KitBarrelExplosion", "template:KitBarrelDebris"], destroyBodyDelay=0)],
        children=[obj(id_ + "Mesh", scale=(0.7, 0.55, 0.7), comps=visual("Cylinder", "KitBarrelMat"))])


def barrels():
    return [barrel("Barrel0", (-6, 0, -20.8)), barrel("Barrel1", (9.6, 0, 19)), barrel("Barrel2", (-10.5, 0, -9)),
            barrel("Barrel3", (-1, 0, 41.5)), barrel("Barrel4", (11.2, 0, 6.2))]


# --- Pick-ups ------------------------------------------------------------------------------

def pickup_object(id_, pos, kind, amount, mesh, *, ammo=0, weapon=0, respawn=(20, 30), body=False, drop_chance=75):
    """Something to take with the use key while looking at it: a trigger
    tagged for the camera's aim (shots fly through it), the pick-up, and a
    respawner that brings it back after it was taken. A dropped one (body)
    falls and lies on a solid collider instead, and is gone once taken."""
    collider = comp("BoxCollider", size=[0.6, 0.4, 0.6], center=[0, 0.2, 0], isTrigger=not body)
    fields = dict(pickupType=kind, amount=amount, ammoIndex=ammo, weaponIndex=weapon, pickupDistance=2.0,
                  pickupSound="KitPickup")
    comps = [collider, comp("Tarrow.Pickup", dropChance=drop_chance, **fields)]
    if body:
        comps.append(comp("RigidBody", mass=2))
    else:
        comps.append(comp("Tarrow.Respawner", spawnMode="StartPosition", minRespawnTime=respawn[0],
                          maxRespawnTime=respawn[1], spawnSFX="KitRespawn", smoothScale=True, scaleSpeed=3))
    return obj(id_, pos=pos, tag="Tarrow/Pickup", comps=comps, children=mesh)


def health_mesh(id_):
    return [obj(id_ + "Box", pos=(0, 0.15, 0), scale=(0.45, 0.3, 0.35), comps=visual("Cube", "KitMedkitMat")),
            obj(id_ + "Cross", pos=(0, 0.305, 0), scale=(0.25, 0.02, 0.08), comps=visual("Cube", "KitCrossMat", "Off")),
            obj(id_ + "Cross2", pos=(0, 0.305, 0), scale=(0.08, 0.02, 0.25), comps=visual("Cube", "KitCrossMat", "Off"))]


def ammo_mesh(id_, colour_mat):
    return [obj(id_ + "Box", pos=(0, 0.12, 0), scale=(0.5, 0.24, 0.3), comps=visual("Cube", "KitAmmoBoxMat")),
            obj(id_ + "Band", pos=(0, 0.12, 0), scale=(0.52, 0.08, 0.32), comps=visual("Cube", colour_mat, "Off"))]


def crossbow_mesh(id_):
    return [obj(id_ + "Stock", pos=(0, 0.04, 0), scale=(0.07, 0.07, 0.6), comps=visual("Cube", "KitWoodMat")),
            obj(id_ + "Limbs", pos=(0, 0.05, 0.25), scale=(0.6, 0.03, 0.04), comps=visual("Cube", "KitGunMetalMat"))]


def grenade_mesh(id_):
    return [obj(id_ + f"Grenade{i}", pos=(0.12 * (i - 1), 0.07, 0), scale=(0.1, 0.12, 0.1),
                comps=visual("Sphere", "KitOliveMat")) for i in range(3)]


def pickup_places():
    """Where the pick-ups lie (id, position, kind, amount, ammunition, slot):
    health behind cover, ammunition by each firearm's fighting place, the
    grenades up on the platform."""
    return [
        ("HealthSouthWall", (-7, 0, -23.1), "Health", 40, RIFLE_ROUNDS, 0),
        ("HealthBunker", (-13.5, 0, -7.5), "Health", 60, RIFLE_ROUNDS, 0),
        ("AmmoRifleRounds", (-2, 0, -27.3), "Ammo", 60, RIFLE_ROUNDS, 0),
        ("AmmoRifleSlugs", (-3.2, 0, -5.3), "Ammo", 16, RIFLE_SLUGS, 0),
        ("AmmoRockets", (2.5, 0, 18.7), "Ammo", 2, ROCKETS, 0),
        ("AmmoBolts", (21, 0, -5.3), "Ammo", 8, BOLTS, 0),
        ("GrenadesDeck", (PLATFORM[0] - 1.5, PLATFORM_HEIGHT, PLATFORM[2] + 1.5), "Thrown", 3, GRENADES, GRENADE),
        # A second crossbow: the player holds one, so taking it gives its bolts.
        ("CrossbowDeck", (PLATFORM[0] + 1.5, PLATFORM_HEIGHT, PLATFORM[2] - 0.5), "Firearms", 4, BOLTS, CROSSBOW),
    ]


BAND_OF_AMMO = ["KitBrassMat", "KitTracerMat", "KitOliveMat", "KitBoltMat"]


def pickups():
    placed = []
    for id_, pos, kind, amount, ammo, weapon in pickup_places():
        if kind == "Health":
            mesh = health_mesh(id_)
        elif kind == "Ammo":
            mesh = ammo_mesh(id_, BAND_OF_AMMO[ammo])
        elif kind == "Firearms":
            mesh = crossbow_mesh(id_)
        else:
            mesh = grenade_mesh(id_)
        placed.append(pickup_object(id_, pos, kind, amount, mesh, ammo=ammo, weapon=weapon))
    return placed


def ammo_drop_template():
    """What a dummy may leave where it fell: a box of rifle rounds, one time in two."""
    return {"name": "KitAmmoDrop", "object": pickup_object("KitAmmoDrop", None, "Ammo", 20,
                                                           ammo_mesh("KitAmmoDrop", "KitBrassMat"), ammo=RIFLE_ROUNDS,
                                                           body=True, drop_chance=50)}


# --- Templates -----------------------------------------------------------------------------

def remains_template():
    """What a dummy leaves: a puff and a short-lived clatter of its parts."""
    return {"name": "KitTargetRemains", "object": obj("KitTargetRemains", "TargetRemains", comps=[
        comp("ParticleSystem", playOnCreation=True, looping=False, duration=0.2, startLifetime=0.6, startSize=0.5,
             emissionRate=80, startColor="#E8E0C8C0")])}


def explosion_template(name, damage, radius, force, size):
    return {"name": name, "object": obj(name, comps=[
        comp("AudioSource", spatialBlend=1, minDistance=5, maxDistance=120),
        comp("ParticleSystem", playOnCreation=False, looping=False, duration=0.4, startLifetime=0.9, startSize=size,
             emissionRate=120, startColor="#FF9A30E0"),
        comp("Tarrow.Explosion", hitMask=["Default", "Enemy", "Player"], damage=damage, radius=radius, force=force,
             upwardsModifier=0.5, explosionSounds=["Burst"])])}


def debris_template():
    pieces = []
    for i in range(6):
        a = i * math.tau / 6
        # Out of the queries' way, so that the pieces never shield anything from the blast they came with.
        pieces.append(obj(f"BarrelPiece{i}", layer=NO_QUERY_LAYER, pos=(round(0.3 * math.cos(a), 3), 0.3 + 0.15 * (i % 3), round(0.3 * math.sin(a), 3)),
                          rot=(0, math.degrees(a), 0), comps=[
                              comp("BoxCollider", size=[0.35, 0.5, 0.08]), comp("RigidBody", mass=4)],
                          children=[obj(f"BarrelPiece{i}Mesh", scale=(0.35, 0.5, 0.08), comps=visual("Cube", "KitBarrelMat"))]))
    return {"name": "KitBarrelDebris", "object": obj("KitBarrelDebris", "BarrelDebris", comps=[
        comp("AudioSource", spatialBlend=1, minDistance=2, maxDistance=40),
        comp("Tarrow.Debris", lifetime=6, radius=3, force=3, upwards=12, crashSound="KitCrash")], children=pieces)}


def hit_effect_template():
    """Shots' marks: a bullet hole, a sound and a puff by surface (indices of the surface table)."""
    def surface(name, index, sound, particle):
        return {"name": name, "index": index, "hitTexture": "KitBulletHoles", "hitSound": sound,
                "hitParticle": ref("template:" + particle, "ParticleSystem")}
    puff = lambda name, colour: {"name": name, "object": obj(name, comps=[
        comp("ParticleSystem", playOnCreation=False, looping=False, duration=0.1, startLifetime=0.5, startSize=0.25,
             emissionRate=120, startColor=colour)])}
    effect = {"name": "KitHitEffect", "object": obj("KitHitEffect", "HitEffect", scale=(0.14, 0.14, 0.14), comps=[
        comp("MeshHolder", primitive="Quad"), comp("Renderer", sharedMaterials=["KitDecalMat"], shadowCasting="Off"),
        comp("Tarrow.HitEffect", lifetime=6, framesX=2, framesY=2,
             generic=surface("Any", -1, "KitImpactHard", "KitDustPuff"),
             surfaces=[surface("Concrete", 0, "KitImpactHard", "KitDustPuff"),
                       surface("Grass", 1, "KitImpactSoft", "KitGrassPuff"),
                       surface("Wood", 2, "KitImpactSoft", "KitWoodPuff"),
                       surface("Metal", 3, "KitImpactMetal", "KitSparks"),
                       {"name": "Flesh", "index": 4, "hitSound": "KitImpactSoft",
                        "hitParticle": ref("template:KitTargetPuff", "ParticleSystem")},
                       surface("Dirt", 5, "KitImpactSoft", "KitDirtPuff")])])}
    return [effect, puff("KitDustPuff", "#C8C4BCC0"), puff("KitGrassPuff", "#6E9A48C0"), puff("KitWoodPuff", "#A07040C0"),
            puff("KitSparks", "#FFE070FF"), puff("KitTargetPuff", "#F0E6D0C0"), puff("KitDirtPuff", "#8A6A48C0")]


def hud_template():
    """The HUD: crosshair in the middle, health bottom left, the weapon panel bottom right, the pain screen over all."""
    def img(id_, anchor, pos, size, colour, pivot=(0.5, 0.5), active=True, children=()):
        return obj(id_, layer=UI_LAYER, active=active,
                   comps=[rect(anchor, pos, size, pivot), comp("Image", color=colour, receivesPointer=False)],
                   children=children)

    def text(id_, anchor, pos, size, value, font, align="Centre"):
        return obj(id_, layer=UI_LAYER, comps=[rect(anchor, pos, size), comp(
            "Text", text=value, fontSize=font, color="#FFFFFFFF", alignment=align, receivesPointer=False)])
    crosshair = obj("KitCrosshair", layer=UI_LAYER, comps=[rect(CENTRE, (0, 0), (64, 64))], children=[
        img("KitCrossPoint", CENTRE, (0, 0), (4, 4), "#FFFFFFE0"),
        img("KitCrossUp", CENTRE, (0, 14), (2, 12), "#FFFFFFE0"), img("KitCrossDown", CENTRE, (0, -14), (2, 12), "#FFFFFFE0"),
        img("KitCrossLeft", CENTRE, (-14, 0), (12, 2), "#FFFFFFE0"), img("KitCrossRight", CENTRE, (14, 0), (12, 2), "#FFFFFFE0")])
    health = img("KitHealthBack", BOTTOM_LEFT, (40, 40), (300, 26), "#00000090", pivot=(0, 0), children=[
        img("KitHealthPanel", ((0, 0.5), (0, 0.5)), (3, 0), (294, 20), "#4CC85AE0", pivot=(0, 0.5)),
        text("KitHealthText", FULL, (0, 0), (0, 0), "100", 18)])
    weapon = img("KitWeaponPanel", BOTTOM_RIGHT, (-40, 40), (260, 70), "#00000090", pivot=(1, 0), children=[
        text("KitCurrentAmmo", ((0, 0.5), (0, 0.5)), (60, 8), (100, 44), "30", 36),
        text("KitAmmoSlash", ((0, 0.5), (0, 0.5)), (112, -4), (20, 30), "/", 22),
        text("KitAllAmmo", ((0, 0.5), (0, 0.5)), (145, -4), (60, 30), "90", 22),
        img("KitAmmoIcon", ((1, 0.5), (1, 0.5)), (-60, 10), (24, 24), "#E0C060FF"),
        img("KitModeIcon", ((1, 0.5), (1, 0.5)), (-24, 10), (24, 24), "#FFFFFFC0")])
    pain = img("KitPainScreen", FULL, (0, 0), (0, 0), "#B0000000")
    pointer = img("KitPainPointer", CENTRE, (0, 0), (40, 14), "#FF303000")
    marker = obj("KitHitMarker", layer=UI_LAYER, active=False, comps=[
        rect(CENTRE, (0, 0), (40, 40)), comp("Image", color="#FF3030FF", sprite="HitMarkerSprite", receivesPointer=False)])
    # What sways with the head bob: everything but the pain screen.
    sway = obj("KitHudSway", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0))],
               children=[pointer, crosshair, marker, health, weapon])
    # The HUD shows and hides with its camera, which draws nothing of the world.
    hud_canvas = obj("KitHudCanvas", layer=UI_LAYER, comps=[canvas(1)], children=[sway])
    # The pain screen on a canvas of its own, beside the camera: it stays when the HUD goes at the death.
    pain_canvas = obj("KitPainCanvas", layer=UI_LAYER, comps=[comp("Canvas", sortOrder=2)], children=[pain])
    hud = obj("KitHud", "HUD", layer=UI_LAYER, comps=[
        comp("Tarrow.HudElements", rotationElements="KitHudSway",
             crosshair={"pointRT": "KitCrossPoint", "upRT": "KitCrossUp", "downRT": "KitCrossDown",
                        "leftRT": "KitCrossLeft", "rightRT": "KitCrossRight", "normalColor": "#FFFFFFE0",
                        "damagerColor": "#FFEB04E0", "onDamageColor": "#FF3020E0",
                        "damageIndicator": ref("KitHitMarker", "Image")},
             weaponInformer={"allAmmoText": "KitAllAmmo", "currentAmmoText": "KitCurrentAmmo",
                             "ammoIcon": "KitAmmoIcon", "shootingModeIcon": "KitModeIcon",
                             "SMAutomatic": "KitModeAutoSprite", "SMSingle": "KitModeSingleSprite"},
             healthBar={"healthPanel": "KitHealthPanel", "healthText": "KitHealthText", "painScreen": "KitPainScreen",
                        "painPointer": "KitPainPointer", "painColor": "#B0000080"})],
        children=[pain_canvas,
                  obj("KitHudCamera", layer=UI_LAYER, comps=[comp("Camera", depth=5, clearMode="DepthOnly", cullingMask=0)],
                      children=[hud_canvas])])
    return {"name": "KitHud", "object": hud}


HIT_EFFECT = ref("template:KitHitEffect", "Tarrow.HitEffect")


def projectile_template(name, shape, scale, material, audio=False, body=(), layer=None, **fields):
    """A shot: the projectile and what it looks like in flight (no collider
    unless thrown: a shot finds what it hits by ray casts)."""
    comps = list(body) + ([comp("AudioSource", spatialBlend=1, minDistance=3, maxDistance=80)] if audio else [])
    return {"name": name, "object": obj(name, layer=layer, comps=comps + [comp("Tarrow.Projectile", **fields)], children=[
        obj(name + "Mesh", scale=scale, layer=layer, comps=visual(shape, material, "Off"))])}


def shell_template():
    return {"name": "KitShell", "object": obj("KitShell", "Shell", layer=NO_QUERY_LAYER, comps=[
        comp("BoxCollider", size=[0.012, 0.012, 0.045]), comp("RigidBody", mass=0.02), comp("AudioSource", spatialBlend=1),
        comp("Tarrow.Shell", lifetime=3, hitSFX="KitShellHit")], children=[
        obj("KitShellMesh", scale=(0.012, 0.012, 0.045), layer=NO_QUERY_LAYER, comps=visual("Cube", "KitBrassMat", "Off"))])}


def shot_templates():
    return [projectile_template("KitBullet", "Cube", (0.02, 0.02, 0.5), "KitTracerMat", type="Simple", subType="Bullet",
                                damage=25, speed=320, lifetime=1.5, shellObject="template:KitShell", decalObject=HIT_EFFECT),
            projectile_template("KitSlug", "Cube", (0.03, 0.03, 0.4), "KitTracerMat", type="Simple", subType="Bullet",
                                damage=70, speed=260, lifetime=1.5, shellObject="template:KitShell", decalObject=HIT_EFFECT),
            projectile_template("KitRocket", "Cylinder", (0.09, 0.2, 0.09), "KitOliveMat", type="Simple",
                                subType="Rocket", damage=40, speed=35, lifetime=5, audio=True, sound="KitRocketFlight",
                                noise=[1.5, 1.5, 0], explosionObject="template:KitRocketExplosion"),
            projectile_template("KitBolt", "Cube", (0.015, 0.015, 0.4), "KitBoltMat", type="Simple", subType="Arrow",
                                damage=60, speed=90, lifetime=8, decalObject=HIT_EFFECT),
            # Thrown and moved by the physics, out of the queries' way so that the aim and the shots pass it.
            projectile_template("KitGrenade", "Sphere", (0.1, 0.12, 0.1), "KitOliveMat", audio=True, layer=NO_QUERY_LAYER,
                                body=[comp("SphereCollider", radius=0.06), comp("RigidBody", mass=0.4)],
                                type="Ballistic", subType="Throw", damage=0, speed=14, lifetime=2.5,
                                sound="KitGrenadeBounce", explosionObject="template:KitGrenadeExplosion"),
            shell_template()]


def menu_template():
    """The pause menu: gameplay settings on the left, sound on the right, and
    the resume, restart and quit buttons; each control's change event calls
    the menu's operation of the same setting."""
    def text(id_, pos, size, value, font=22, anchor=CENTRE, align="Left"):
        return obj(id_, layer=UI_LAYER, comps=[rect(anchor, pos, size), comp(
            "Text", text=value, fontSize=font, color="#FFFFFFFF", alignment=align, receivesPointer=False)])

    def calls(operation):
        return events(("KitMenu", "Tarrow.MenuElements", operation))

    def toggle(id_, caption, y, operation):
        # The box shows its tick while the toggle is on.
        box = obj(id_, layer=UI_LAYER, comps=[
            rect(CENTRE, (140, y), (34, 34)), comp("Image", color="#202A34FF"),
            comp("Toggle", isOn=True, onValueChanged=calls(operation)),
            comp("FieldIndicator", source=ref(id_, "Toggle"), field="isOn", value=1, target=id_ + "Tick")], children=[
            obj(id_ + "Tick", layer=UI_LAYER, comps=[rect(CENTRE, (0, 0), (20, 20)),
                                                     comp("Image", color="#E0A030FF", receivesPointer=False)])])
        return [text(id_ + "Label", (-60, y), (300, 34), caption), box]

    def slider(id_, caption, y, operation, low, high, value):
        bar = obj(id_, layer=UI_LAYER, comps=[
            rect(CENTRE, (20, y - 30), (400, 18)), comp("Image", color="#0C1016FF"),
            comp("Slider", minValue=low, maxValue=high, value=value, onValueChanged=calls(operation),
                 fillRect=id_ + "Fill", handleRect=id_ + "Handle")], children=[
            obj(id_ + "Fill", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0), (0, 0.5)),
                                                     comp("Image", color="#4C9AD8FF", receivesPointer=False)]),
            obj(id_ + "Handle", layer=UI_LAYER, comps=[rect(((1, 0.5), (1, 0.5)), (0, 0), (14, 30)),
                                                       comp("Image", color="#FFFFFFFF", receivesPointer=False)])])
        return [text(id_ + "Label", (-60, y), (300, 30), caption), bar]

    def column(id_, x, title, rows):
        return obj(id_, layer=UI_LAYER, comps=[rect(CENTRE, (x, 20), (480, 380)), comp("Image", color="#161C24E6")],
                   children=[text(id_ + "Title", (0, 160), (440, 40), title, 28, align="Centre"), *rows])

    def button(id_, caption, x, operation, colour="#33404DEE"):
        return obj(id_, layer=UI_LAYER, comps=[rect(BOTTOM, (x, 80), (220, 70)), comp("Image", color=colour),
                                               comp("Button", onClick=calls(operation))],
                   children=[text(id_ + "Label", (0, 0), (220, 70), caption, 28, anchor=FULL, align="Centre")])

    gameplay = column("KitMenuGameplay", -260, "GAMEPLAY", [
        *toggle("KitMenuShowHud", "Show the HUD", 100, "SetHudIsOn"),
        *toggle("KitMenuShowCrosshair", "Show the crosshair", 55, "SetCrosshairIsOn"),
        *toggle("KitMenuInvertX", "Invert look left-right", 10, "SetInvLookXIsOn"),
        *toggle("KitMenuInvertY", "Invert look up-down", -35, "SetInvLookYIsOn"),
        *slider("KitMenuLookSens", "Look sensitivity", -80, "SetLookSens", 1, 10, 1)])
    audio = column("KitMenuAudio", 260, "SOUND", [
        *slider("KitMenuMaster", "Master volume", 110, "SetMasterVolume", -80, 0, 0),
        *slider("KitMenuMusic", "Music", 40, "SetMusicVolume", -80, 0, 0),
        *slider("KitMenuSfx", "Effects", -30, "SetSFXVolume", -80, 0, 0),
        *slider("KitMenuVoice", "Voices", -100, "SetVoiceVolume", -80, 0, 0)])
    menu = obj("KitMenu", "PauseMenu", layer=UI_LAYER, comps=[
        canvas(3),
        comp("Tarrow.MenuElements", gameplayPanel="KitMenuGameplay",
             lookSens=ref("KitMenuLookSens", "Slider"),
             masterVol=ref("KitMenuMaster", "Slider"),
             musicVol=ref("KitMenuMusic", "Slider"),
             SFXVol=ref("KitMenuSfx", "Slider"),
             voiceVol=ref("KitMenuVoice", "Slider"),
             showHud=ref("KitMenuShowHud", "Toggle"),
             showCrosshair=ref("KitMenuShowCrosshair", "Toggle"),
             invLookX=ref("KitMenuInvertX", "Toggle"),
             invLookY=ref("KitMenuInvertY", "Toggle"))], children=[
        obj("KitMenuShade", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), comp("Image", color="#05080CB0")]),
        text("KitMenuTitle", (0, -60), (600, 70), "PAUSED", 56, anchor=TOP, align="Centre"),
        gameplay, audio,
        button("KitMenuResume", "RESUME", -250, "UnPause", "#2F8F46FF"),
        button("KitMenuRestart", "RESTART", 0, "StartReloadScene"),
        button("KitMenuQuit", "QUIT", 250, "QuitGame", "#8F3030FF")])
    return {"name": "KitMenu", "object": menu}


def templates():
    return [remains_template(), menu_template(), explosion_template("KitBarrelExplosion", 90, 6, 600, 2.2),
            explosion_template("KitRocketExplosion", 110, 5, 500, 1.8),
            explosion_template("KitGrenadeExplosion", 100, 6, 500, 2.0), ammo_drop_template(), debris_template(), *hit_effect_template(), hud_template(),
            *shot_templates()]


# --- The player ----------------------------------------------------------------------------

def body_clip(name, length, legs=0.0, hips=0.0, crouch=False):
    """A body clip: the legs swing `legs` degrees each way, the hips bob `hips` metres; a crouch lowers them."""
    low = -0.35 if crouch else 0.0
    half = length / 2

    def swing(path, sign):
        return {"path": path, "animateRotation": True, "keys": [
            {"time": 0, "rotation": [sign * legs, 0, 0]}, {"time": half, "rotation": [-sign * legs, 0, 0]},
            {"time": length, "rotation": [sign * legs, 0, 0]}]}
    hips_track = {"path": "Hips", "animatePosition": True, "keys": [
        {"time": 0, "position": [0, 0.95 + low, 0]}, {"time": half / 2, "position": [0, 0.95 + low - hips, 0]},
        {"time": half, "position": [0, 0.95 + low, 0]}, {"time": 1.5 * half, "position": [0, 0.95 + low - hips, 0]},
        {"time": length, "position": [0, 0.95 + low, 0]}]}
    return {"class": "AnimationClip", "name": name, "fields": {
        "length": length, "wrapMode": "Loop", "tracks": [hips_track, swing("Hips/LegLeft", 1), swing("Hips/LegRight", -1)]}}


BODY_CLIPS = [("KitBodyIdle", 2.0, 0, 0.01), ("KitBodyWalk", 1.0, 25, 0.03), ("KitBodyRun", 0.7, 40, 0.05),
              ("KitBodyStrafeLeft", 1.0, 15, 0.02), ("KitBodyStrafeRight", 1.0, 15, 0.02),
              ("KitBodyCrouch", 2.0, 0, 0.01, True), ("KitBodyCrouchWalk", 1.2, 18, 0.02, True),
              ("KitBodyCrouchStrafeLeft", 1.2, 12, 0.02, True), ("KitBodyCrouchStrafeRight", 1.2, 12, 0.02, True),
              ("KitBodyFalling", 1.0, 8, 0)]


def weapon_clip(name, length, keys):
    """A weapon clip moving the model (its own transform) through (time, position, rotation) keys."""
    return {"class": "AnimationClip", "name": name, "fields": {"length": length, "wrapMode": "Once", "tracks": [
        {"path": "", "animatePosition": True, "animateRotation": True,
         "keys": [{"time": t, "position": list(p), "rotation": list(r)} for t, p, r in keys]}]}}


def body():
    """Hips and legs below the camera: what the player sees of itself looking down."""
    def leg(id_, x):
        return obj(id_, pos=(x, 0, 0), children=[
            obj(id_ + "Mesh", pos=(0, -0.45, 0), scale=(0.16, 0.9, 0.18), layer=PLAYER_LAYER,
                comps=visual("Cube", "KitUniformMat", "Off"))])
    clips = [c[0] for c in BODY_CLIPS]
    names = ["idle", "walk", "run", "strafeLeft", "strafeRight", "crouch", "crouchWalk", "crouchStrafeLeft",
             "crouchStrafeRight", "falling"]
    return obj("Body", layer=PLAYER_LAYER, comps=[
        comp("ClipPlayer", clip="KitBodyIdle", clips=clips, playAutomatically=True),
        comp("Tarrow.BodyAnimation", **dict(zip(names, clips)))], children=[
        obj("Hips", pos=(0, 0.95, -0.12), layer=PLAYER_LAYER, children=[
            obj("HipsMesh", pos=(0, 0.05, 0), scale=(0.42, 0.22, 0.24), layer=PLAYER_LAYER,
                comps=visual("Cube", "KitUniformMat", "Off")),
            leg("LegLeft", -0.11), leg("LegRight", 0.11)])])


def part(id_, pos, scale, material, shape="Cube"):
    return obj(id_, pos=pos, scale=scale, layer=WEAPON_LAYER, comps=visual(shape, material, "Off"))


def rifle_model():
    """The first-person rifle, its model on the weapon layer, seen only by the weapon camera."""
    return [part("RifleReceiver", (0, 0, 0.05), (0.07, 0.1, 0.42), "KitGunMetalMat"),
            part("RifleBarrel", (0, 0.02, 0.42), (0.035, 0.035, 0.4), "KitGunMetalMat"),
            part("RifleHandguard", (0, 0.0, 0.3), (0.075, 0.075, 0.22), "KitWoodMat"),
            part("RifleStock", (0, -0.03, -0.26), (0.06, 0.11, 0.22), "KitWoodMat"),
            part("RifleMagazine", (0, -0.12, 0.12), (0.045, 0.15, 0.08), "KitGunMetalMat"),
            part("RifleSight", (0, 0.065, 0.1), (0.02, 0.03, 0.05), "KitGunMetalMat"),
            part("RifleHand", (0.0, -0.08, -0.04), (0.09, 0.09, 0.12), "KitGloveMat"),
            part("RifleFrontHand", (0.0, -0.05, 0.3), (0.1, 0.08, 0.1), "KitGloveMat")]


def launcher_model():
    return [part("LauncherTube", (0, 0, 0.1), (0.14, 0.14, 0.9), "KitOliveMat", "Cylinder"),
            part("LauncherGrip", (0, -0.1, 0.0), (0.05, 0.12, 0.06), "KitGunMetalMat"),
            part("LauncherSight", (-0.09, 0.06, 0.15), (0.03, 0.06, 0.08), "KitGunMetalMat"),
            part("LauncherHand", (0, -0.12, -0.02), (0.09, 0.09, 0.12), "KitGloveMat")]


def crossbow_model():
    return [part("CrossbowStock", (0, -0.02, -0.05), (0.06, 0.07, 0.6), "KitWoodMat"),
            part("CrossbowLimbs", (0, 0.0, 0.25), (0.6, 0.03, 0.04), "KitGunMetalMat"),
            part("CrossbowString", (0, 0.0, 0.15), (0.56, 0.01, 0.01), "KitStringMat"),
            part("CrossbowBolt", (0, 0.03, 0.12), (0.012, 0.012, 0.35), "KitBoltMat"),
            part("CrossbowHand", (0, -0.09, -0.1), (0.09, 0.09, 0.12), "KitGloveMat")]


def knife_model():
    return [part("KnifeHandle", (0, 0, -0.02), (0.03, 0.035, 0.12), "KitGunMetalMat"),
            part("KnifeGuard", (0, 0, 0.045), (0.07, 0.02, 0.015), "KitGunMetalMat"),
            part("KnifeBlade", (0, 0.005, 0.14), (0.008, 0.03, 0.18), "KitBladeMat"),
            part("KnifeHand", (0, -0.01, -0.03), (0.09, 0.09, 0.12), "KitGloveMat")]


def grenade_model():
    return [part("GrenadeBody", (0, 0, 0.05), (0.08, 0.09, 0.08), "KitOliveMat", "Sphere"),
            part("GrenadeLever", (0.0, 0.05, 0.05), (0.015, 0.04, 0.03), "KitGunMetalMat"),
            part("GrenadeHand", (0, -0.05, 0.0), (0.09, 0.09, 0.12), "KitGloveMat")]


# Each weapon's clips: a kick when it fires, a dip and a turn while it reloads.
WEAPON_CLIPS = []
for _name, _kick, _reload in (("Rifle", 0.04, 1.2), ("Launcher", 0.12, 2.0), ("Crossbow", 0.06, 1.5)):
    WEAPON_CLIPS += [
        (f"Kit{_name}Fire", 0.15, [(0, (0, 0, 0), (0, 0, 0)), (0.03, (0, 0.005, -_kick), (-4, 0, 0)), (0.15, (0, 0, 0), (0, 0, 0))]),
        (f"Kit{_name}Reload", _reload, [(0, (0, 0, 0), (0, 0, 0)), (0.25 * _reload, (0, -0.06, 0), (-10, 0, 25)),
                                        (0.75 * _reload, (0, -0.06, 0), (-10, 0, 25)), (_reload, (0, 0, 0), (0, 0, 0))]),
    ]
# The knife stabs forward; the grenade hand swings back and over; a new grenade comes up from below.
WEAPON_CLIPS += [
    ("KitKnifeFire", 0.3, [(0, (0, 0, 0), (0, 0, 0)), (0.08, (-0.03, 0.02, 0.22), (-12, -10, 0)), (0.3, (0, 0, 0), (0, 0, 0))]),
    ("KitGrenadeFire", 0.4, [(0, (0, 0, 0), (0, 0, 0)), (0.12, (0, 0.08, -0.12), (-40, 0, 0)),
                             (0.2, (0, 0.02, 0.2), (30, 0, 0)), (0.4, (0, 0, 0), (0, 0, 0))]),
    ("KitGrenadeReload", 0.6, [(0, (0, -0.3, 0), (0, 0, 0)), (0.6, (0, 0, 0), (0, 0, 0))]),
]


def held_weapon(name, behaviour, model, pivot, extra_children, *, reloads=True, **view):
    """A player weapon below the weapons manager: its pivot (turned by the
    weapon view) holds the model, which carries the view, its clips and what
    the weapon's behaviour shoots from."""
    clips = [f"Kit{name}Fire"] + ([f"Kit{name}Reload"] if reloads else [])
    if reloads:
        view["reloadClip"] = f"Kit{name}Reload"
    return obj(name, layer=WEAPON_LAYER, comps=[comp("AudioSource", spatialBlend=0), behaviour],
               children=[obj(name + "Pivot", pos=pivot, layer=WEAPON_LAYER, children=[
                   obj(name + "Model", layer=WEAPON_LAYER, scale=(0.8, 0.8, 0.8), comps=[
                       comp("ClipPlayer", clips=clips),
                       # The weapon change ends when the model's angles, read back in [0, 360), reach the
                       # dropout turn: a negative angle would never be reached.
                       comp("Tarrow.FirstPersonWeaponSway", fireClip=f"Kit{name}Fire", runOffset=[10, -25, 5],
                            dropoutRotation=[30, 20, 0], pivotPosition=list(pivot), **view)],
                       children=model + extra_children)])])


def firearm(name, model, muzzle_z, pivot, *, modes, rate, shot, slots, max_ammo, dispersion, shake, zoom_pos, zoom_fov,
            shells=True, flash=True, **extra):
    """A player firearm: the muzzle (where shots leave, with its flash) and the ejection port on its model."""
    flashes = [obj(name + "Flash", layer=WEAPON_LAYER, comps=[
        comp("ParticleSystem", playOnCreation=False, looping=False, duration=0.03, startLifetime=0.05, startSize=0.1,
             emissionRate=300, startColor="#FFE080FF"),
        comp("Light", kind="Point", color="#FFD080", intensity=2, range=6)])] if flash else []
    muzzle = obj(name + "Muzzle", pos=(0, 0.02, muzzle_z), layer=WEAPON_LAYER, children=flashes)
    ejector = obj(name + "Ejector", pos=(0.05, 0.03, 0.05), rot=(0, 90, 0), layer=WEAPON_LAYER)
    fields = dict(hitMask=["Default", "Enemy"], firingModes=modes, rateOfFire=rate, shotSFX=shot,
                  minCameraShake=shake[0], maxCameraShake=shake[1], projectileOuter=name + "Muzzle",
                  maxAmmo=max_ammo, dispersion=dispersion, projectiles=slots, reloadSFX="KitReload", **extra)
    if shells:
        fields.update(shellOuter=name + "Ejector", shelloutForce=25)
    return held_weapon(name, comp("Tarrow.Firearms", **fields), model, pivot, [muzzle, ejector],
                       zoomPos=list(zoom_pos), zoomFOV=zoom_fov)


def knife():
    """The melee weapon: a swing from the blade's tip, reaching 1.6 m ahead of it."""
    tip = obj("KnifeTip", pos=(0, 0.005, 0.2), layer=WEAPON_LAYER)
    behaviour = comp("Tarrow.Melee", hitMask=["Default", "Enemy"], rateOfFire=150, shotSFX="KitKnifeSwing",
                     minCameraShake=0.1, maxCameraShake=0.2, projectileOuter="KnifeTip", damage=50, hitForce=60,
                     swayRange=1.6, swayRadius=0.25, hitEffect=HIT_EFFECT)
    return held_weapon("Knife", behaviour, knife_model(), (0.18, -0.2, 0.45), [tip], reloads=False, useIronsighting=False)


# The backpack's ammunition kinds, by index: rifle rounds, rifle slugs, rockets, bolts, grenades.
AMMUNITION = [(90, 240, "KitAmmoRifleSprite"), (20, 60, "KitAmmoSlugSprite"), (3, 6, "KitAmmoRocketSprite"),
              (12, 30, "KitAmmoBoltSprite"), (0, 4, "KitAmmoGrenadeSprite")]
RIFLE_ROUNDS, RIFLE_SLUGS, ROCKETS, BOLTS, GRENADES = range(5)
# The weapons manager's slots, by index (the digit keys 1 to 5).
RIFLE, LAUNCHER, CROSSBOW, KNIFE, GRENADE = range(5)


def weapons():
    """The player's weapons: a rifle with two kinds of rounds and two fire
    modes, a rocket launcher, a crossbow whose bolts stick, a knife (kept
    beside the three, not counted against them) and hand grenades, a thrown
    weapon the player has none of until it picks some up."""
    rifle = firearm("Rifle", rifle_model(), 0.65, (0.15, -0.17, 0.55), modes=["Automatic", "Single"], rate=600,
                    shot="KitRifleShot", max_ammo=30, dispersion=0.02, shake=(0.6, 1.0), zoom_pos=(0, -0.11, 0.3),
                    zoom_fov=25, slots=[{"ammoIndex": 0, "currentAmmo": 30, "projectileObject": "template:KitBullet"},
                                        {"ammoIndex": 1, "currentAmmo": 8, "projectileObject": "template:KitSlug"}])
    launcher = firearm("Launcher", launcher_model(), 0.6, (0.2, -0.2, 0.45), modes=["Single"], rate=60,
                       shot="KitLauncher", max_ammo=1, dispersion=0.01, shake=(2, 3), zoom_pos=(0.12, -0.1, 0.3),
                       zoom_fov=15, shells=False,
                       slots=[{"ammoIndex": 2, "currentAmmo": 1, "projectileObject": "template:KitRocket"}])
    crossbow = firearm("Crossbow", crossbow_model(), 0.35, (0.15, -0.15, 0.5), modes=["Single"], rate=60,
                       shot="KitBow", max_ammo=1, dispersion=0.005, shake=(0.3, 0.5), zoom_pos=(0, -0.08, 0.3),
                       zoom_fov=30, shells=False,
                       slots=[{"ammoIndex": 3, "currentAmmo": 1, "projectileObject": "template:KitBolt"}])
    grenade = firearm("Grenade", grenade_model(), 0.1, (0.2, -0.22, 0.4), modes=["Single"], rate=60,
                      shot="KitKnifeSwing", max_ammo=1, dispersion=0, shake=(0.1, 0.2), zoom_pos=(0.2, -0.22, 0.4),
                      zoom_fov=65, shells=False, flash=False,
                      slots=[{"ammoIndex": GRENADES, "currentAmmo": 0, "projectileObject": "template:KitGrenade"}])
    slots = [{"available": True, "type": "Standart", "weapon": w} for w in ("Rifle", "Launcher", "Crossbow")]
    slots += [{"available": True, "type": "Keep", "weapon": "Knife"},
              {"available": False, "type": "Thrown", "weapon": "Grenade"}]
    return obj("Weapons", layer=WEAPON_LAYER, comps=[
        comp("AudioSource", spatialBlend=0),
        comp("Tarrow.WeaponsManager", maxWeapons=3, ironsightingMode="Press", weapons=slots)],
        children=[rifle, launcher, crossbow, knife(), grenade])


def player():
    world_mask = ["Default", "Enemy"]
    camera = obj("PlayerCamera", "Main Camera", tag="MainCamera", pos=(0, 1.65, 0), comps=[
        comp("Camera", fieldOfView=65, nearClip=0.05, farClip=400, cullingMask=world_mask + ["Player"]),
        comp("AudioSource", spatialBlend=0),
        comp("Tarrow.PlayerCamera", hitMask=world_mask, m_secondCamera="WeaponCamera")], children=[
        obj("WeaponCamera", comps=[comp("Camera", fieldOfView=55, nearClip=0.02, farClip=10, depth=1,
                                        clearMode="DepthOnly", cullingMask=["Weapon"])]),
        weapons()])
    steps = lambda *clips: list(clips)
    return obj("Player", pos=PLAYER_START, tag="Player", layer=PLAYER_LAYER, comps=[
        comp("CharacterController", radius=0.4, height=2, center=[0, 1, 0], stepOffset=0.4, slopeLimit=45),
        comp("AudioSource", spatialBlend=0),
        comp("Tarrow.PlayerCharacter", maxHealth=100, currentHealth=100, regeneration=True, regAmount=2, regDelay=4,
             regInterval=0.25, painSounds=["KitPain"], deathSound="KitDeath", deathLayer=NO_QUERY_LAYER,
             # A dead body without a respawner is removed after this delay: the player's (its view
             # rolled onto its side) stays until the menu restarts the level.
             destroyBodyDelay=86400),
        comp("Tarrow.AmmoBackpack", ammunition=[{"currentAmmo": c, "maxAmmo": m, "hudIcon": icon} for c, m, icon in AMMUNITION]),
        comp("Tarrow.CameraHeadBob"),
        comp("Tarrow.FootstepSFXManager",
             generic={"name": "Any", "index": -1, "jumpingSFX": "KitJump", "landingSFX": "KitLand",
                      "footstepSounds": steps("KitHardStep1", "KitHardStep1", "KitHardStep2")},
             surfaces=[{"name": "Grass", "index": 1, "jumpingSFX": "KitJump", "landingSFX": "KitLand",
                        "footstepSounds": steps("KitGrassStep1", "KitGrassStep1", "KitGrassStep2")},
                       {"name": "Dirt", "index": 5, "jumpingSFX": "KitJump", "landingSFX": "KitLand",
                        "footstepSounds": steps("KitDirtStep1", "KitDirtStep1", "KitDirtStep2")},
                       {"name": "Metal", "index": 3, "jumpingSFX": "KitJump", "landingSFX": "KitLand",
                        "footstepSounds": steps("KitRung1", "KitRung1", "KitRung2")}]),
        comp("Tarrow.FirstPersonController", cameraOffset=[0, -0.35, 0], maxLookAngleY=80)],
        children=[body(), camera])


def rig():
    return obj("PlayerRig", comps=[
        comp("Tarrow.TarrowInputManager", m_UIPrefabs={"hudElements": "template:KitHud", "menuElements": "template:KitMenu"})])


# --- The scene, its assets and the surface table -------------------------------------------

def level():
    data, ground = terrain()
    world = [
        obj("Sun", rot=(48, -35, 0), comps=[comp("Light", kind="Directional", intensity=1.15, color="#FFF2DC")]),
        *ground, bunker((-13, 0, -8)), *platform(), *cover(), *targets(), *barrels(), *pickups(), rig(), player(),
    ]
    # The berm's top: concrete walls all round, so that nobody walks off the field.
    edge = FIELD / 2 - 0.5
    for i, (p, s) in enumerate([((0, edge), (FIELD, 0.6)), ((0, -edge), (FIELD, 0.6)),
                                ((edge, 0), (0.6, FIELD)), ((-edge, 0), (0.6, FIELD))]):
        x, z = p
        world.append(solid(f"Boundary{i}", (x, ground_height(x, z) + 1, z), (s[0], 2.5, s[1]), "KitConcreteMat"))
    return data, {"objects": world}


def assets(terrain_asset):
    return {"assets": [
        tex("KitGrass", 128, "#5E8A40"), tex("KitDirt", 128, "#8A6A48"), tex("KitConcrete", 128, "#9C9C98"),
        tex("KitMetal", 64, "#66707A"), tex("KitWood", 64, "#805430"), tex("KitBarrel", 64, "#B02A20"),
        tex("KitTarget", 64, "#E0D8C8"), tex("KitBulletHoles", 128, "#202020"),
        mat("KitGrassMat", texture="KitGrass"), mat("KitDirtMat", texture="KitDirt"),
        mat("KitConcreteMat", texture="KitConcrete"), mat("KitMetalMat", texture="KitMetal"),
        mat("KitWoodMat", texture="KitWood"), mat("KitBarrelMat", texture="KitBarrel"),
        mat("KitTargetMat", "#D8CDB4"), mat("KitTargetBoardMat", texture="KitTarget"),
        mat("KitDecalMat", texture="KitBulletHoles"), mat("KitGunMetalMat", "#30343A"), mat("KitGloveMat", "#3A3026"),
        mat("KitUniformMat", "#4A5A3A"), mat("KitOliveMat", "#4E5A32"), mat("KitStringMat", "#D8D0B8"),
        mat("KitBoltMat", "#7A5A3A"), mat("KitBrassMat", "#C8A040"), mat("KitTracerMat", "#FFE890"),
        mat("KitBladeMat", "#C8CCD0"), mat("KitMedkitMat", "#E8E8E4"), mat("KitCrossMat", "#C82828"),
        mat("KitAmmoBoxMat", "#4A5230"),
        *[tex(n, 32, "#FFFFFF") for n in ICONS], *[{"class": "Sprite", "name": n + "Sprite", "fields": {"texture": n}} for n in ICONS],
        terrain_asset, bunker_mesh(),
        *[body_clip(*c) for c in BODY_CLIPS], *[weapon_clip(*c) for c in WEAPON_CLIPS],
    ]}


ICONS = ["KitModeSingle", "KitModeAuto", "KitAmmoRifle", "KitAmmoSlug", "KitAmmoRocket", "KitAmmoBolt", "KitAmmoGrenade"]


def surfaces():
    """The shared surface table: the game's materials and the kit level's materials and terrain layers."""
    return {"surfaces": [
        {"name": "Concrete", "materials": ["Wall", "KitConcreteMat"]},
        {"name": "Grass", "materials": ["Grass", "KitGrassMat"], "textures": ["KitGrass"]},
        {"name": "Wood", "materials": ["Crate", "KitWoodMat"]},
        {"name": "Metal", "materials": ["Machine", "BombMetal", "KitMetalMat", "KitBarrelMat", "KitGunMetalMat",
                                          "KitBladeMat", "KitAmmoBoxMat"]},
        {"name": "Flesh", "materials": ["PlayerSkin", "ZombieSkin", "MasterSkin", "KitTargetMat", "KitTargetBoardMat"]},
        {"name": "Dirt", "materials": ["KitDirtMat"], "textures": ["KitDirt"]},
    ]}


def write_all():
    data, scene = level()
    write("assets/kit_level.json", assets(data))
    for t in templates():
        write("templates/" + t["name"] + ".json", t)
    write(SCENE_FILE, scene)
    write("resources/SurfaceDetector.json", surfaces())
