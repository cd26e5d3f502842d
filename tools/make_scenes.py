#!/usr/bin/env python3
"""Writes the game's scene data (assets/scenes, assets/assets) from one
description, so that the many cross-references of the level stay in step.
The JSON it writes is the data the game loads; run this after changing it:

    python3 tools/make_scenes.py
"""
import json
import os

import kit_scene  # the kit's level, built on this module's helpers

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

PLAYER_LAYER, ENEMY_LAYER, UI_LAYER, NO_QUERY_LAYER = 9, 8, 5, 2


def obj(id_, name=None, *, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, comps=(), children=()):
    o = {"id": id_, "name": name or id_}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is False:
        o["active"] = False
    if pos:
        o["position"] = list(pos)
    if rot:
        o["rotation"] = list(rot)
    if scale:
        o["scale"] = list(scale)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def comp(cls, enabled=True, **fields):
    c = {"class": cls}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(object_id, component):
    return {"object": object_id, "component": component}


def events(*entries):
    return {"entries": [{"target": t, "className": c, "operation": op} for t, c, op in entries]}


def visual(shape, material, shadows="On"):
    return [comp("MeshHolder", primitive=shape), comp("Renderer", sharedMaterials=[material], shadowCasting=shadows)]


# --- UI helpers (canvas units on a 1280 x 720 reference, y up) ----------------------------

# Both scenes' canvases scale with the screen: the 1280 x 720 reference fits
# every screen, so a layout that fits it fits any size and shape.
REFERENCE_SIZE = [1280, 720]


def canvas(sort_order=0):
    return comp("Canvas", sortOrder=sort_order, scaleMode="ScaleWithScreen", referenceSize=REFERENCE_SIZE)


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor[0]), anchorMax=list(anchor[1]), pivot=list(pivot),
                anchoredPosition=list(pos), sizeOffset=list(size))


BOTTOM_LEFT = ((0, 0), (0, 0))
BOTTOM_RIGHT = ((1, 0), (1, 0))
TOP_LEFT = ((0, 1), (0, 1))
TOP_RIGHT = ((1, 1), (1, 1))
TOP = ((0.5, 1), (0.5, 1))
BOTTOM = ((0.5, 0), (0.5, 0))
CENTRE = ((0.5, 0.5), (0.5, 0.5))
FULL = ((0, 0), (1, 1))

BUTTON_COLOUR = "#33404DEE"
PANEL_COLOUR = "#101418FF"


def image(color, raycast=True, **extra):
    return comp("Image", color=color, receivesPointer=raycast, **extra)


def label(text, size=24, color="#FFFFFFFF"):
    return comp("Text", text=text, fontSize=size, color=color, receivesPointer=False, alignment=4)  # centred


def label_child(id_, text, size):
    return obj(id_, layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), label(text, size)])


def button(id_, text, anchor, pos, size, on_click, color=BUTTON_COLOUR, active=True, font=30):
    return obj(id_, active=active, layer=UI_LAYER, comps=[rect(anchor, pos, size), image(color),
                                                         comp("Button", onClick=events(*on_click))],
               children=[label_child(id_ + "Label", text, font)])


def panel(id_, title, children=(), active=False, color=PANEL_COLOUR, title_rect=(CENTRE, (0, 130), (1000, 100)),
          title_size=64):
    """A full-screen opaque panel with its title."""
    anchor, pos, size = title_rect
    return obj(id_, active=active, layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), image(color)],
               children=[obj(id_ + "Title", layer=UI_LAYER, comps=[rect(anchor, pos, size), label(title, title_size)]),
                         *children])


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- Shared assets -----------------------------------------------------------------------

def assets():
    def material(name, color):
        return {"class": "Material", "name": name, "fields": {"color": color}}

    def texture(name, color, side=64):
        return {"class": "Texture", "name": name, "fields": {"width": side, "height": side, "color": color}}

    def sprite(name, texture_name):
        return {"class": "Sprite", "name": name, "fields": {"texture": texture_name}}

    floats = lambda *names: [{"name": n, "type": "Float"} for n in names]
    bools = lambda *names: [{"name": n, "type": "Bool"} for n in names]
    player_controller = {
        "class": "AnimatorController", "name": "PlayerController", "fields": {
            "parameters": floats("Forward", "Turn", "Jump", "JumpLeg") + bools("Crouch", "OnGround", "FireGun"),
            "states": [{"name": "Grounded", "length": 1}, {"name": "Airborne", "length": 1}],
            "transitions": [
                {"from": "Grounded", "to": "Airborne", "conditions": [{"parameter": "OnGround", "mode": "IsFalse"}]},
                {"from": "Airborne", "to": "Grounded", "conditions": [{"parameter": "OnGround", "mode": "IsTrue"}]}]}}
    zombie_controller = {
        "class": "AnimatorController", "name": "ZombieController", "fields": {
            "parameters": floats("Speed", "MyAttack"),
            "states": [{"name": "Walk", "length": 1.2}, {"name": "Attack", "length": 0.8}],
            "transitions": [
                {"from": "Walk", "to": "Attack", "duration": 0.1,
                 "conditions": [{"parameter": "MyAttack", "mode": "Greater", "threshold": 60}]},
                {"from": "Attack", "to": "Walk", "duration": 0.2,
                 "conditions": [{"parameter": "MyAttack", "mode": "Less", "threshold": 0}]}]}}
    return {"assets": [
        material("Grass", "#4E7A3A"), material("Wall", "#8A8A8A"), material("Crate", "#8B5A2B"),
        material("PlayerSkin", "#2E5FA8"), material("ZombieSkin", "#3F6B3A"), material("MasterSkin", "#8E2C2C"),
        material("Machine", "#303038"), material("BombMetal", "#E0C030"), material("Pickup", "#30C0D0"),
        material("Energy", "#F09020"), material("Blood", "#6A0A0A"), material("Flame", "#FF7A20"),
        material("GunMetal", "#2A2D33"), material("Steel", "#B8BEC6"), material("Wood", "#7A5030"),
        material("GrenadeGreen", "#4C7A34"),
        # The pictures are tools/make_textures.py's (assets/textures); the colour
        # is what a window shows of a texture without one.
        texture("RifleIcon", "#C0C0C0"), texture("GrenadeIcon", "#60A040"), texture("PistolIcon", "#A0A0F0"),
        texture("EmptySlot", "#FFFFFF18"), texture("Disc", "#FFFFFF", 128), texture("StickBase", "#FFFFFF80", 128),
        texture("HitMarker", "#FFFFFF"), texture("ScopeLens", "#00000000", 512),
        sprite("DiscSprite", "Disc"), sprite("StickBaseSprite", "StickBase"), sprite("HitMarkerSprite", "HitMarker"),
        sprite("ScopeLensSprite", "ScopeLens"),
        # The sound clips are tools/make_sounds.py's (assets/assets/sounds.json).
        player_controller, zombie_controller,
        # Levels in decibels; the settings' sound tab sets the master volume.
        # "MasterVolume" is the mixer's own level, over every group of it.
        {"class": "AudioMixer", "name": "MainMixer", "fields": {"volumeParameter": "MasterVolume", "parameters": [
            {"name": n, "value": 0} for n in ("MasterVolume", "MusicVolume", "SFXVolume", "VoiceVolume")]}},
    ]}


# --- The level (scene 1) -----------------------------------------------------------------

def zombie(id_, group, place1, place2, *, master=False, pos=(0, 0, 0), template=None):
    """A zombie as the groups copy it: trigger volume, animator, target, chaser."""
    behaviour = comp("SpawnMasterZombies", Progress_bar="HealthBar", SpawnPlace=place1, SpawnPlace2=place2,
                     SpawnPlace3=place2, MasterParent=group, Zombie=template or id_, anim=ref(id_, "Animator"),
                     player="Player", Particle="HurtEffect", playerdamage="HurtSound", smoothrortate=2,
                     GameOver="GameOverPanel") if master else \
        comp("FollowPlayer", Progress_bar="HealthBar", SpawnPlace=place1, SpawnPlace2=place2, Parent=group,
             Zombie=template or id_, anim=ref(id_, "Animator"), player="Player", Particle="HurtEffect",
             playerdamage="HurtSound", smoothrortate=2, GameOver="GameOverPanel", adverts="Adverts")
    return obj(id_, "MasterZombie" if master else "Zombie", pos=pos, tag="Master_Enemy" if master else "Enemy",
               layer=ENEMY_LAYER,
               comps=[comp("SphereCollider", isTrigger=True, radius=0.8, center=[0, 0.9, 0]),
                      comp("Animator", controller="ZombieController"),
                      comp("TargetDamage", health=100 if master else 50, Particle=ref(id_ + "Hit", "ParticleSystem"),
                           bloodplane="BloodDecal"),
                      behaviour],
               children=[obj(id_ + "Body", pos=(0, 0.9, 0), scale=(0.7, 1.8, 0.5) if not master else (0.9, 2.2, 0.7),
                             comps=visual("Cube", "MasterSkin" if master else "ZombieSkin")),
                         obj(id_ + "Hit", "Hit", pos=(0, 1.2, 0),
                             comps=[comp("ParticleSystem", playOnCreation=False, duration=0.3, startLifetime=0.4,
                                         startSize=0.3, looping=False, startColor="#A01010E0")])])


# Where the player's aim starts: beside the right shoulder, clear of the body.
AIM_PIVOT = (0.8, 1.4, 0)


def weapons():
    """The weapons in hand, in the order the slots and the switch button count them."""
    def part(id_, pos, scale, material, shape="Cube"):
        return obj(id_, pos=pos, scale=scale, comps=visual(shape, material))
    rifle = obj("Weapon0", "Rifle", children=[
        part("RifleBody", (0, 0, 0.1), (0.08, 0.12, 0.5), "GunMetal"),
        part("RifleBarrel", (0, 0.02, 0.5), (0.04, 0.04, 0.35), "GunMetal"),
        part("RifleStock", (0, -0.03, -0.25), (0.07, 0.12, 0.22), "Wood"),
        part("RifleMagazine", (0, -0.11, 0.15), (0.05, 0.14, 0.07), "GunMetal"),
        part("RifleSight", (0, 0.09, 0.1), (0.03, 0.05, 0.12), "GunMetal"),
        obj("Muzzle", pos=(0, 0.02, 0.7), children=[
            obj("MuzzleFlash", comps=[comp("ParticleSystem", playOnCreation=False, looping=False, duration=0.03,
                                           startLifetime=0.06, startSize=0.12, emissionRate=300,
                                           startColor="#FFE080FF")])])])
    pistol = obj("Weapon1", "Pistol", active=False, children=[
        part("PistolSlide", (0, 0.03, 0.1), (0.05, 0.07, 0.22), "Steel"),
        part("PistolGrip", (0, -0.05, 0.02), (0.045, 0.14, 0.06), "GunMetal")])
    grenade = obj("Weapon2", "Grenade", active=False, children=[
        part("GrenadeBody", (0, 0, 0.05), (0.11, 0.14, 0.11), "GrenadeGreen", "Sphere"),
        part("GrenadeLever", (0.02, 0.07, 0.05), (0.02, 0.05, 0.08), "Steel")])
    # Held blade up, so that it shows from behind.
    knife = obj("Weapon3", "Knife", active=False, rot=(-55, 0, 0), children=[
        part("KnifeBlade", (0, 0, 0.22), (0.02, 0.07, 0.32), "Steel"),
        part("KnifeGuard", (0, 0, 0.06), (0.1, 0.03, 0.02), "GunMetal"),
        part("KnifeHandle", (0, 0, 0), (0.035, 0.045, 0.12), "Wood")])
    return [rifle, pistol, grenade, knife]


def aim_rig():
    """The gun camera is the aim: the touch field pitches it, the shot leaves
    along its forward axis, and it carries the view and the gun, so that the
    view tilts with the aim and the crosshair in its middle marks the shot."""
    def from_pivot(x, y, z):  # a point of the player's space in the pivot's
        return tuple(round(a - b, 4) for a, b in zip((x, y, z), AIM_PIVOT))
    return obj("GunCamera", pos=AIM_PIVOT, comps=[comp("Camera", enabled=False, fieldOfView=40)], children=[
        # On the aim's line, behind the shoulder: the player stands in the
        # left of the view and the line of fire passes beside the body. It
        # starts at the scope's "off" field of view.
        obj("MainCamera", "Main Camera", pos=(0, 0, -3.2), tag="MainCamera",
            comps=[comp("Camera", fieldOfView=40, farClip=300),
                   comp("ThirdPersonCameraController", target="AimPoint", Player="Player", touch="TouchField"),
                   comp("CameraSeethroughwall")]),
        # What the view looks at: a point far along the aim.
        obj("AimPoint", pos=(0, 0, 50)),
        # The gun in the right hand, pitching with the aim.
        obj("WeaponHolder", pos=from_pivot(0.45, 1.25, 0.45),
            comps=[comp("Switching_Gun", slot=ref("Player", "Inventory"))], children=weapons()),
        obj("RightArm", pos=from_pivot(0.435, 1.33, 0.17), rot=(30, 0, 0), scale=(0.07, 0.07, 0.4),
            comps=visual("Cube", "PlayerSkin")),
    ])


def level():
    world = [
        obj("Sun", rot=(50, -30, 0), comps=[comp("Light", kind="Directional", intensity=1.1)]),
        # A flat height field: queries stay exact over the whole ground.
        obj("Ground", pos=(-60, 0, -60), comps=[comp("TerrainCollider", samplesX=2, samplesZ=2, heights=[0, 0, 0, 0],
                                                     size=[120, 120])],
            children=[obj("GroundSurface", pos=(60, -0.05, 60), scale=(120, 0.1, 120), comps=visual("Cube", "Grass"))]),
    ]
    # Walls round the field; the third-person camera sees through those named "wall".
    for i, (p, s) in enumerate([((0, 2, 60), (120, 4, 1)), ((0, 2, -60), (120, 4, 1)),
                                ((60, 2, 0), (1, 4, 120)), ((-60, 2, 0), (1, 4, 120))]):
        world.append(obj(f"Wall{i}", "wall", pos=p, comps=[comp("BoxCollider", size=list(s))],
                         children=[obj(f"Wall{i}Mesh", scale=s, comps=visual("Cube", "Wall"))]))
    # Cover, off the straight road from the start to the machine.
    for i, p in enumerate([(-6, 0, -22), (7, 0, -8), (-8, 0, 12), (9, 0, 22), (-12, 0, -38), (14, 0, -30)]):
        world.append(obj(f"Crate{i}", "Crate", pos=(p[0], 1, p[2]), comps=[comp("BoxCollider", size=[2, 2, 2])],
                         children=[obj(f"Crate{i}Mesh", scale=(2, 2, 2), comps=visual("Cube", "Crate"))]))

    player = obj("Player", pos=(0, 0, -45), tag="Player", layer=PLAYER_LAYER, comps=[
        comp("CapsuleCollider", radius=0.4, height=1.8, center=[0, 0.9, 0]),
        comp("RigidBody", mass=60, continuousCollision=True),
        comp("Animator", controller="PlayerController"),
        # The extra airborne gravity is a force of (multiplier - 1) x gravity on the 60 kg body: 61 gives
        # it twice gravity in the air, the fall the jump was tuned for.
        comp("CharacterMotor", gravityMultiplier=61, groundLayers=~((1 << NO_QUERY_LAYER) | (1 << PLAYER_LAYER) | (1 << ENEMY_LAYER)) & 0xFFFFFFFF),
        comp("ThirdPersonUserControl"),
        comp("MyScriptMovement", Movejoystick="Joystick", TouchField="TouchField", cam="GunCamera",
             fixedButton="Controls"),
        comp("Inventory", inventory="InventoryPanel", slotHolder="SlotHolder", Rifle=1),
    ], children=[
        # The body's mesh is the collider's capsule.
        obj("PlayerBody", pos=(0, 0.9, 0), scale=(0.8, 0.9, 0.8), comps=visual("Capsule", "PlayerSkin")),
        obj("Head", pos=(0, 1.6, 0)),
        aim_rig(),
        # The touch pad reads every finger, the joystick's too, and sets its
        # camera's whole rotation: it aims a look camera of its own, so that the
        # view and the aim stay as the touch field leaves them.
        obj("PadCamera", pos=(0, 1.6, 0), comps=[comp("Camera", enabled=False, fieldOfView=60),
                                                  comp("TochPad", cam="PadCamera")]),
        obj("Gun", comps=[comp("Shooting_Script", gun="GunCamera", anim=ref("Player", "Animator"),
                               audioSource="GunSound", cam="MainCamera", healthBar="MasterBar"),
                          comp("HitscanEffects", origin="GunCamera", muzzle="Muzzle",
                               flash=ref("MuzzleFlash", "ParticleSystem"), impact=ref("ShotImpact", "ParticleSystem"),
                               markTags=["Enemy", "Master_Enemy"], hitMarker="HitMarker")]),
        obj("GunSound", comps=[comp("AudioSource", clip="Shot", playOnCreation=False)]),
        obj("HurtSound", comps=[comp("AudioSource", clip="Hurt", playOnCreation=False)]),
        obj("ScopeControl", comps=[comp("ScopeCameraZoom", scopewindow="ScopeWindow", gun="WeaponHolder")]),
    ])
    world.append(player)

    # Zombie templates live under an inactive holder: they never run themselves.
    templates = obj("Templates", active=False, children=[
        zombie("ZombieA", "GroupA", "SpawnA1", "SpawnA2"),
        zombie("ZombieB", "GroupB", "SpawnB1", "SpawnB2"),
        zombie("MasterTemplate", "MasterGroup", "SpawnM1", "SpawnM1", master=True),
        obj("BloodDecal", scale=(0.8, 0.02, 0.8), comps=visual("Cube", "Blood", "Off")),
        obj("BombGlow", comps=[comp("ParticleSystem", looping=True, playOnCreation=True, startSize=0.4,
                                    startColor="#FFE060A0")]),
    ])
    world.append(templates)
    for g, x in (("A", -20), ("B", 20)):
        world.append(obj("Group" + g, f"ZombieGroup{g}", pos=(x, 0, 0), children=[
            zombie(f"Zombie{g}0", "Group" + g, f"Spawn{g}1", f"Spawn{g}2", pos=(0, 0, 2), template="Zombie" + g)]))
        world.append(obj(f"Spawn{g}1", pos=(x - 2, 0, 4)))
        world.append(obj(f"Spawn{g}2", pos=(x + 2, 0, 4)))
    world.append(obj("MasterGroup", pos=(12, 0, 32), children=[
        zombie("Master0", "MasterGroup", "SpawnM1", "SpawnM1", master=True, template="MasterTemplate")]))
    world.append(obj("SpawnM1", pos=(14, 0, 36)))
    world.append(obj("MasterBar", pos=(12, 3.2, 32), scale=(1, 0.1, 0.1), comps=visual("Cube", "MasterSkin", "Off")))

    # Pick-ups along the road: the player brushes past them.
    def item(id_, name, pos, icon):
        return obj(id_, name, pos=pos, comps=[comp("BoxCollider", size=[0.4, 0.4, 0.4], center=[0, 0.2, 0]),
                                               comp("item", icon=icon)],
                   children=[obj(id_ + "Mesh", pos=(0, 0.2, 0), scale=(0.4, 0.4, 0.4), comps=visual("Cube", "Pickup"))])
    world += [item("RifleWorld", "Rifle_World", (0.55, 0, -34), "RifleIcon"),
              item("Grenade1", "HandGrenade", (-0.55, 0, -26), "GrenadeIcon"),
              item("Grenade2", "HandGrenade", (0.55, 0, -16), "GrenadeIcon")]
    for i, p in enumerate([(0, 0, -30), (0, 0, 8)]):
        world.append(obj(f"Energy{i}", "Energy", pos=p, layer=NO_QUERY_LAYER, comps=[
            comp("SphereCollider", isTrigger=True, radius=0.7, center=[0, 0.7, 0]),
            comp("IncreasePower", followPlayer=ref("ZombieA", "FollowPlayer"))],
            children=[obj(f"Energy{i}Mesh", pos=(0, 0.7, 0), scale=(0.4, 0.4, 0.4), comps=visual("Sphere", "Energy"))]))

    # The bomb, the machine and what the blast hides or shows.
    world.append(obj("BombPickup", pos=(0, 0, 0), comps=[
        comp("BoxCollider", size=[0.8, 0.8, 0.8], center=[0, 0.5, 0]),
        comp("GunRotate", Particle="BombGlow", GunBody="BombBody0", GunBody1="BombBody1", GunBody2="BombBody2")],
        children=[obj(f"BombBody{i}", pos=(0, 0.3 + 0.2 * i, 0), scale=(0.5 - 0.1 * i, 0.2, 0.5 - 0.1 * i),
                      comps=visual("Cube", "BombMetal")) for i in range(3)]))
    world.append(obj("SpawnMachine", pos=(0, 0, 44), comps=[comp("BoxCollider", size=[6, 5, 4], center=[0, 2.5, 0])],
                     children=[obj("MachineMesh", pos=(0, 2.5, 0), scale=(6, 5, 4), comps=visual("Cube", "Machine"))]))
    world.append(obj("SpawnPoint", pos=(0, 0, 40), children=[
        obj("SpawnPointMesh", pos=(0, 0.05, 0), scale=(3, 0.1, 3), comps=visual("Cylinder", "MasterSkin"))]))
    world.append(obj("BombSign", pos=(0, 6, 44), scale=(0.5, 0.5, 0.5), comps=visual("Sphere", "BombMetal")))
    world.append(obj("BombClone", pos=(1.5, 0.3, 41), scale=(0.4, 0.4, 0.4), comps=visual("Cube", "BombMetal")))
    world.append(obj("Explosion", pos=(0, 2, 44), active=False, comps=[
        comp("ParticleSystem", looping=False, playOnCreation=True, duration=2, startLifetime=1.5, startSize=3,
             startColor="#FF8030D0"),
        comp("Light", kind="Point", color="#FF8030", intensity=3, range=20)]))
    # The zones are trigger volumes on the layer queries skip: shots pass them.
    world.append(obj("MachineZone", pos=(0, 1.5, 38), layer=NO_QUERY_LAYER, comps=[
        comp("BoxCollider", isTrigger=True, size=[14, 3, 10]), comp("BombShowTrigger", bomb="BombButton")]))
    world.append(obj("DangerZone", pos=(0, 1.5, 30), layer=NO_QUERY_LAYER, comps=[
        comp("BoxCollider", isTrigger=True, size=[30, 3, 8]),
        comp("DangerWarning", slot=[ref(f"Slot{i}", "Slots") for i in range(4)])]))
    world.append(obj("Objective", comps=[
        comp("Blast", ForBomb="BombPickup", Explosion="Explosion", bombsign="BombSign", Warning="WarningPanel",
             BombClone="BombClone", Spwanpoint="SpawnPoint", Spwanmachine="SpawnMachine", parent="BombButton",
             WinScreen="WinPanel", adverts="Adverts")]))
    # The full-screen advert that game over and the win show.
    world.append(obj("Adverts", comps=[comp("FullScreenAdvert")]))
    world.append(obj("BombHint", pos=(0, 3, 0), active=False, scale=(0.3, 3, 0.3), comps=visual("Cylinder", "BombMetal")))
    world.append(obj("BombTimer", comps=[comp("TimerForActiveBomb", Bomb="BombHint")]))
    world.append(obj("BoxSpot", pos=(-20, 0.5, -40)))
    world.append(obj("BoxBurst", pos=(-20, 0.5, -40), comps=[comp("ParticleSystem", playOnCreation=False, startSize=0.6,
                                                                   startColor="#C89050C0")]))
    # Where a shot ends: the gun's effects move it there and play it.
    world.append(obj("ShotImpact", comps=[comp("ParticleSystem", playOnCreation=False, looping=False, duration=0.05,
                                               startLifetime=0.35, startSize=0.25, emissionRate=160,
                                               startColor="#D0C8B8C0")]))
    world.append(obj("BoxSound", comps=[comp("AudioSource", clip="Burst", playOnCreation=False)]))
    world.append(obj("BoxEffect", comps=[comp("destroy_Box", particle="BoxBurst", audiosur="BoxSound",
                                              gameobj="BoxSpot")]))
    world.append(obj("EnemyBar", comps=[comp("GameHandlerEnemybar")]))

    def hud_button(level_name, on_click=None, trigger=None, active=True):
        """A HUD control from the HUD table: a button (on_click) or a press-and-release control (trigger)."""
        _, _, text, anchor, pos, size, colour, font = HUD[level_name]
        behaviour = comp("Button", onClick=events(*on_click)) if on_click else comp("PointerTrigger", **trigger)
        return obj(level_name, active=active, layer=UI_LAYER, comps=[rect(anchor, pos, size), image(colour), behaviour],
                   children=[label_child(level_name + "Label", text, font)])

    ui = obj("Canvas", layer=UI_LAYER, comps=[canvas()], children=[
        # The touch field first: everything after it draws, and takes presses, on top.
        obj("TouchField", layer=UI_LAYER, comps=[rect(((0.5, 0), (1, 1)), (0, 0), (0, 0)),
                                                  image("#FFFFFF08"), comp("FixedTouchField")]),
        # Under the controls: the scope darkens the view, not the buttons.
        *aim_marks(),
        scope_window(),
        obj("Joystick", layer=UI_LAYER, comps=[hud_rect("Joystick"), image(HUD["Joystick"][6]),
                                                comp("Joystick", handle=ref("JoystickHandle", "UiRect"))],
            children=[obj("JoystickHandle", layer=UI_LAYER, comps=[rect(CENTRE, (0, 0), (110, 110)),
                                                                   image("#FFFFFF80", raycast=False)])]),
        obj("HealthBarBack", layer=UI_LAYER, comps=[hud_rect("HealthBarBack"), image(HUD["HealthBarBack"][6], False)],
            children=[obj("HealthBar", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)),
                                                              image("#30D040FF", False, type=1, fillMethod=0)])]),
        obj("HurtEffect", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), comp("UiParticlePlayer", duration=0.3)]),
        obj("Controls", comps=[comp("FixedButton")]),
        hud_button("FireButton", [("Gun", "Shooting_Script", "Fire"), ("Gun", "HitscanEffects", "Trace")]),
        hud_button("JumpButton", trigger=dict(onPointerDown=events(("Controls", "FixedButton", "OnDown")),
                                              onPointerUp=events(("Controls", "FixedButton", "OnUp")))),
        hud_button("CrouchButton", trigger=dict(onPointerDown=events(("Controls", "FixedButton", "OnDownCrouch")))),
        hud_button("ScopeButton", [("ScopeControl", "ScopeCameraZoom", "Scope")]),
        hud_button("BagButton", [("Player", "Inventory", "BagIcon")]),
        hud_button("SwitchButton", [("WeaponHolder", "Switching_Gun", "Switching")]),
        hud_button("BombButton", [("Objective", "Blast", "BombIconDetect")], active=False),
        obj("InventoryPanel", layer=UI_LAYER, active=False,
            comps=[hud_rect("InventoryPanel"), image(HUD["InventoryPanel"][6])],
            children=[obj("SlotHolder", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0))], children=[
                obj(f"Slot{i}", layer=UI_LAYER, comps=[
                    rect(((0, 0.5), (0, 0.5)), (75 + 135 * i, 0), (110, 110)), comp("RawImage"),
                    comp("Slots", weaponManager="WeaponHolder"),
                    comp("Button", onClick=events((f"Slot{i}", "Slots", "ChangeWeapon")))])
                for i in range(4)])]),
        hud_button("DownButton", [("StanceControl", "UpDown", "Downplayer")]),
        hud_button("UpButton", [("StanceControl", "UpDown", "Upplayer")]),
        panel("WarningPanel", "Find the bomb first", [
            button("WarningOk", "OK", CENTRE, (0, -60), (300, 90), [("LevelMenu", "EnableWindow", "WarningPopUP")])]),
        panel("GameOverPanel", "GAME OVER", [
            button("GameOverMenu", "MENU", CENTRE, (0, -60), (300, 90), [("LevelMenu", "Exit", "QuitButton")])]),
        panel("WinPanel", "YOU WIN", [
            button("WinMenu", "MENU", CENTRE, (0, -60), (300, 90), [("LevelMenu", "EnableWindow", "Menu")])]),
        # The pause button and its panel, last so that the panel covers every control.
        button("PauseButton", "PAUSE", TOP, (0, -45), (150, 60),
               [("PauseControl", "EnableWindow", "Setting"), ("PauseControl", "TimeScaleControl", "Pause")]),
        panel("PausePanel", "PAUSED", [
            button("ResumeButton", "RESUME", CENTRE, (0, 20), (300, 90),
                   [("PauseControl", "EnableWindow", "Backbutton"), ("PauseControl", "TimeScaleControl", "Resume")],
                   color="#2F8F46EE"),
            button("PauseMenuButton", "BACK TO MENU", CENTRE, (0, -90), (300, 90),
                   [("PauseControl", "TimeScaleControl", "Resume"), ("LevelMenu", "EnableWindow", "Menu")])]),
    ])
    # The controls go before the player: their per-frame steps then run first,
    # so the turn reads this frame's drag on the touch field, not the last one.
    world.insert(world.index(player), ui)
    dress_level_ui(ui)
    world += sounds()
    world.append(obj("LevelMenu", comps=[comp("EnableWindow", Warning="WarningPanel"), comp("Exit")]))
    world.append(obj("StanceControl", comps=[comp("UpDown", cam="PlayerBody")]))
    world.append(obj("PauseControl", comps=[comp("EnableWindow", settingPanel="PausePanel"), comp("TimeScaleControl")]))
    world.append(obj("SavedLayout", comps=[comp("MyPosition", Beg="BagButton", Fire="FireButton", Down="DownButton",
                                                Up="UpButton", Scope="ScopeButton", Healthbar="HealthBarBack",
                                                Joystick="Joystick", Inventory="InventoryPanel")]))
    return {"objects": world}


# --- How the level's controls look, and what the aim shows -------------------------------

def find(tree, id_):
    if tree["id"] == id_:
        return tree
    for child in tree.get("children", ()):
        if (found := find(child, id_)) is not None:
            return found
    return None


def component(o, cls):
    return next(c for c in o["components"] if c["class"] == cls)


def sounds():
    """The music of a scene and the click its buttons make."""
    return [obj("Music", comps=[comp("AudioSource", clip="MusicLoop", loop=True, playOnCreation=True, volume=0.35)]),
            obj("ClickSound", comps=[comp("AudioSource", clip="ButtonClick", playOnCreation=False, volume=0.7)])]


def add_click_sound(tree, silent=()):
    """Every button clicks before it acts, but those whose own act sounds."""
    if tree["id"] not in silent:
        for c in tree.get("components", ()):
            if c["class"] == "Button":
                c["fields"]["onClick"]["entries"].insert(
                    0, {"target": "ClickSound", "className": "AudioSource", "operation": "Play"})
    for child in tree.get("children", ()):
        add_click_sound(child, silent)


def aim_marks():
    """The crosshair in the middle of the view (where the shot goes) and the hit marker round it."""
    def arm(id_, pos, size):
        # A white bar on a dark rim: it reads on the sky and on the ground.
        return obj(id_, layer=UI_LAYER, comps=[rect(CENTRE, pos, (size[0] + 2, size[1] + 2)), image("#000000A0", False)],
                   children=[obj(id_ + "Core", layer=UI_LAYER,
                                 comps=[rect(CENTRE, (0, 0), size), image("#FFFFFFF0", False)])])
    crosshair = obj("Crosshair", layer=UI_LAYER, comps=[rect(CENTRE, (0, 0), (48, 48))], children=[
        arm("CrosshairRight", (13, 0), (12, 3)), arm("CrosshairLeft", (-13, 0), (12, 3)),
        arm("CrosshairUp", (0, 13), (3, 12)), arm("CrosshairDown", (0, -13), (3, 12))])
    marker = obj("HitMarker", layer=UI_LAYER, active=False,
                 comps=[rect(CENTRE, (0, 0), (44, 44)), image("#FF3030FF", False, sprite="HitMarkerSprite")])
    return [crosshair, marker]


def scope_window():
    """Dark round a round lens in the middle, however wide the screen."""
    half = 300  # the lens's half side
    bars = [("ScopeLeft", ((0, 0), (0.5, 1)), (0, 0.5), (-half, 0)),
            ("ScopeRight", ((0.5, 0), (1, 1)), (1, 0.5), (-half, 0)),
            ("ScopeBottom", ((0, 0), (1, 0.5)), (0.5, 0), (0, -half)),
            ("ScopeTop", ((0, 0.5), (1, 1)), (0.5, 1), (0, -half))]
    return obj("ScopeWindow", layer=UI_LAYER, active=False, comps=[rect(FULL, (0, 0), (0, 0))], children=[
        obj("ScopeLens", layer=UI_LAYER, comps=[rect(CENTRE, (0, 0), (2 * half, 2 * half)),
                                                image("#FFFFFFFF", False, sprite="ScopeLensSprite")]),
        *[obj(id_, layer=UI_LAYER, comps=[rect(anchor, (0, 0), size, pivot), image("#000000FF", False)])
          for id_, anchor, pivot, size in bars]])


def dress_level_ui(ui):
    """What the level's controls look like and what they show of the game's
    state, kept apart from where they are."""
    # A round stick whose handle stays inside its base.
    stick = find(ui, "Joystick")
    base = component(stick, "UiRect")["fields"]["sizeOffset"][0]
    handle = find(ui, "JoystickHandle")
    component(stick, "Image")["fields"].update(sprite="StickBaseSprite", color="#FFFFFF70")
    component(handle, "Image")["fields"].update(sprite="DiscSprite", color="#FFFFFFB0")
    component(stick, "Joystick")["fields"]["handleRange"] = 1 - component(handle, "UiRect")["fields"]["sizeOffset"][0] / base

    # The hurt effect: blood at the screen's edges.
    component(find(ui, "HurtEffect"), "UiParticlePlayer")["fields"].update(color="#B00000B0", count=16, particleSize=1.6)

    # The crouch button lights while the crouch is on.
    crouch = find(ui, "CrouchButton")
    crouch["components"].append(comp("FieldIndicator", source=ref("Controls", "FixedButton"), field="Crouch",
                                     value=1, target="CrouchOn"))
    crouch["children"].append(obj("CrouchOn", layer=UI_LAYER, active=False,
                                  comps=[rect(FULL, (0, 0), (0, 0)), image("#E0A030DD", False)],
                                  children=[obj("CrouchOnLabel", layer=UI_LAYER,
                                                comps=[rect(FULL, (0, 0), (0, 0)), label("CROUCHED", 14)])]))

    # The switch button names the weapon it selected.
    switch = find(ui, "SwitchButton")
    switch["children"] = []
    for i, name in enumerate(["RIFLE", "PISTOL", "GRENADE", "KNIFE"]):
        switch["components"].append(comp("FieldIndicator", source=ref("WeaponHolder", "Switching_Gun"),
                                         field="SelectedWeapon", value=i, target=f"SwitchShows{i}"))
        switch["children"].append(obj(f"SwitchShows{i}", layer=UI_LAYER, active=i == 0,
                                      comps=[rect(FULL, (0, 0), (0, 0)), label("SWITCH\n" + name, 14)]))

    # Empty slots show as dim squares; the first pick-up, and the bomb button's first showing, chime.
    for i in range(4):
        component(find(ui, f"Slot{i}"), "RawImage")["fields"] = {"texture": "EmptySlot"}
    for id_ in ("InventoryPanel", "BombButton"):
        find(ui, id_)["components"].append(comp("AudioSource", clip="PickupChime", playOnCreation=True))
    add_click_sound(ui, silent=("FireButton", "BombButton"))



# --- The level's on-screen controls, which the layout window shows as they are -------------

# The middle of the touch field (the right half) stays free on every screen: a thumb lands there to look round.
HUD_ROWS = [  # (layout slot or None, level object, label, anchor, position, size, colour, font size)
    ("Beg", "BagButton", "BAG", TOP_RIGHT, (-95, -55), (130, 70), BUTTON_COLOUR, 28),
    (None, "SwitchButton", "SWITCH", TOP_RIGHT, (-245, -55), (130, 70), BUTTON_COLOUR, 28),
    ("Inventory", "InventoryPanel", "INVENTORY", TOP_RIGHT, (-330, -175), (560, 130), "#101418C0", 24),
    ("Healthbar", "HealthBarBack", "HEALTH", TOP_LEFT, (250, -40), (420, 32), "#00000080", 22),
    ("Joystick", "Joystick", "MOVE", BOTTOM_LEFT, (190, 190), (260, 260), "#FFFFFF30", 28),
    ("Fire", "FireButton", "FIRE", BOTTOM_RIGHT, (-130, 130), (180, 180), "#A03030DD", 36),
    (None, "JumpButton", "JUMP", BOTTOM_RIGHT, (-310, 100), (120, 120), BUTTON_COLOUR, 28),
    (None, "CrouchButton", "CROUCH", BOTTOM_RIGHT, (-310, 220), (120, 90), BUTTON_COLOUR, 24),
    ("Scope", "ScopeButton", "SCOPE", BOTTOM_RIGHT, (-130, 300), (150, 90), BUTTON_COLOUR, 28),
    ("Down", "DownButton", "DOWN", BOTTOM_RIGHT, (-480, 235), (120, 70), BUTTON_COLOUR, 26),
    ("Up", "UpButton", "UP", BOTTOM_RIGHT, (-480, 320), (120, 70), BUTTON_COLOUR, 26),
    ("Bomb", "BombButton", "BOMB", BOTTOM_RIGHT, (-480, 110), (140, 140), "#D0A020DD", 32),
]
HUD = {row[1]: row for row in HUD_ROWS}
# The layout window's draggable copies in the order of the saved table's slots.
LAYOUT_SLOTS = ["Beg", "Fire", "Down", "Up", "Scope", "Bomb", "Healthbar", "Joystick", "Inventory"]


def hud_rect(level_name):
    _, _, _, anchor, pos, size, _, _ = HUD[level_name]
    return rect(anchor, pos, size)


# --- The main menu (scene 0) -------------------------------------------------------------

# The see-through controls in colours that stand out on the layout window's dark background.
LAYOUT_COLOURS = {"HealthBarBack": "#30D040FF", "InventoryPanel": "#2A3440FF", "Joystick": "#FFFFFF50"}


def menu():
    # The layout window shows the level's controls where the level puts them,
    # with the level's labels; the ones the saved table holds can be dragged.
    copies = []
    for slot, level_name, text, anchor, pos, size, colour, font in HUD_ROWS:
        if slot is None:  # not movable: shown dimmed, so that nothing is dragged onto it
            copies.append(obj("Layout" + level_name, layer=UI_LAYER,
                              comps=[rect(anchor, pos, size), image("#33404D66", raycast=False)],
                              children=[obj(f"Layout{level_name}Label", layer=UI_LAYER, comps=[
                                  rect(FULL, (0, 0), (0, 0)), label(text, font, "#FFFFFF80")])]))
            continue
        id_ = "Layout" + slot
        copies.append(obj(id_, layer=UI_LAYER, comps=[
            rect(anchor, pos, size), image(LAYOUT_COLOURS.get(level_name, colour)),
            comp("dragable_UI", drag=False, **{s: "Layout" + s for s in LAYOUT_SLOTS}),
            comp("PointerTrigger", onPointerDown=events((id_, "dragable_UI", "OnButtonDown")),
                 onPointerUp=events((id_, "dragable_UI", "OnButtonUp")))],
            children=[label_child(id_ + "Label", text, font)]))

    # Each tab opens its panel and closes the other one, so exactly one tab
    # shows the open colour while the settings are up.
    open_colour, closed_colour = "#E0A030FF", "#2A3440FF"

    def tab(id_, text, x, panel_id, close_other):
        return obj(id_, layer=UI_LAYER, comps=[
            rect(TOP, (x, -180), (260, 70)), image(closed_colour),
            comp("SettingBtnOnNdOff", button=id_, MyPanel=panel_id, controlpanel="ControlsPanel",
                 mycolor=open_colour, preColor=closed_colour),
            comp("Button", onClick=events(close_other, (id_, "SettingBtnOnNdOff", "pressed")))],
            children=[label_child(id_ + "Label", text, 28)])

    tab_panel_rect = rect(CENTRE, (0, -45), (800, 300))
    ui = obj("MenuCanvas", layer=UI_LAYER, comps=[canvas()], children=[
        obj("MenuBackground", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), image("#1B2430FF", raycast=False)]),
        obj("MenuTitle", layer=UI_LAYER, comps=[rect(CENTRE, (0, 175), (1000, 100)), label("ZOMBIE STRIKE", 80)]),
        button("PlayButton", "PLAY", CENTRE, (0, 55), (400, 100), [("MenuController", "EnableWindow", "Play")],
               color="#2F8F46FF", font=40),
        button("SettingsButton", "SETTINGS", CENTRE, (0, -65), (400, 90), [("MenuController", "EnableWindow", "Setting")],
               font=34),
        button("ExitButton", "EXIT", CENTRE, (0, -175), (400, 90), [("MenuController", "Exit", "ExitButton")], font=34),
        button("KitLevelButton", "FIRST-PERSON RANGE", BOTTOM_RIGHT, (-190, 70), (340, 80),
               [("KitLevelButton", "SceneLoader", "Load")], font=26),
        obj("WarningPopup", layer=UI_LAYER, comps=[rect(TOP, (0, -50), (820, 70)), image("#603020FF")],
            children=[obj("WarningText", layer=UI_LAYER, comps=[rect(FULL, (-55, 0), (-110, 0)),
                                                                label("Zombies ahead: keep your health bar up", 26)]),
                      button("WarningOk", "OK", ((1, 0.5), (1, 0.5)), (-55, 0), (90, 54),
                             [("MenuController", "EnableWindow", "WarningPopUP")], font=26)]),
        panel("SettingsPanel", "SETTINGS", [
            tab("SoundTab", "SOUND", -150, "SoundPanel", ("SoundTab", "SettingBtnOnNdOff", "ControlButtonCheck")),
            tab("ControlsTab", "CONTROLS", 150, "ControlsPanel", ("SoundTab", "SettingBtnOnNdOff", "Unpressed")),
            obj("SoundPanel", layer=UI_LAYER, comps=[tab_panel_rect, image("#202830FF")], children=[
                obj("VolumeLabel", layer=UI_LAYER, comps=[rect(CENTRE, (0, 80), (600, 60)), label("MASTER VOLUME", 32)]),
                obj("VolumeSlider", layer=UI_LAYER, comps=[
                    rect(CENTRE, (0, -20), (560, 50)), image("#0C1016FF"),
                    comp("Slider", minValue=0, maxValue=1, value=1),
                    comp("MixerVolumeSlider", mixer="MainMixer", parameter="MasterVolume")])]),
            obj("ControlsPanel", layer=UI_LAYER, active=False, comps=[tab_panel_rect, image("#202830FF")],
                children=[button("CustomizeButton", "MOVE CONTROLS", CENTRE, (0, 0), (440, 100),
                                 [("MenuController", "EnableWindow", "custom")], font=34)]),
            button("SettingsBack", "BACK", BOTTOM, (0, 80), (260, 80),
                   [("MenuController", "EnableWindow", "Backbutton")]),
        ], title_rect=(TOP, (0, -70), (800, 90)), title_size=56),
        # The window's own parts sit left of the centre, clear of every control's place.
        panel("LayoutWindow", "DRAG THE CONTROLS, THEN SAVE", [
            *copies,
            obj("SavedNotice", layer=UI_LAYER, active=False, comps=[
                rect(CENTRE, (-260, 100), (360, 44)), label("LAYOUT SAVED", 26, "#60E080FF")]),
            # The save button's tab helper shows the notice and brightens the button once pressed.
            obj("SaveButton", layer=UI_LAYER, comps=[
                rect(CENTRE, (-370, 10), (200, 80)), image("#2F8F46FF"),
                comp("SettingBtnOnNdOff", button="SaveButton", MyPanel="SavedNotice",
                     mycolor="#3FB85AFF", preColor="#2F8F46FF"),
                comp("Button", onClick=events(("LayoutFire", "dragable_UI", "SaveButtonCheck"),
                                              ("SaveButton", "SettingBtnOnNdOff", "pressed")))],
                children=[label_child("SaveButtonLabel", "SAVE", 30)]),
            button("LayoutBack", "BACK", CENTRE, (-150, 10), (200, 80), [("MenuController", "EnableWindow", "SettingBack")]),
        ], color="#0C1016FF", title_rect=(CENTRE, (-260, 170), (540, 60)), title_size=28),
        panel("ExitPopup", "QUIT THE GAME?", [
            button("YesButton", "YES", CENTRE, (-150, -40), (260, 90), [("MenuController", "Exit", "YesButton")]),
            button("CancelButton", "CANCEL", CENTRE, (150, -40), (260, 90), [("MenuController", "Exit", "CancleButton")]),
        ]),
    ])
    controller = obj("MenuController", comps=[
        comp("EnableWindow", settingPanel="SettingsPanel", Warning="WarningPopup", Canvaswin="LayoutWindow"),
        comp("Exit", Exitpopup="ExitPopup", Canvas="MenuCanvas")])
    camera = obj("MenuCamera", tag="MainCamera", pos=(0, 1, -10), comps=[comp("Camera")])
    find(ui, "KitLevelButton")["components"].append(comp("SceneLoader", sceneName=kit_scene.SCENE_NAME))
    add_click_sound(ui)
    return {"objects": [camera, ui, controller, *sounds()]}


def main():
    kit_scene.write_all()
    write("assets/game.json", assets())
    write("scenes/menu.json", menu())
    write("scenes/level.json", level())
    # The game loads its level by index. The name "Scene" is the kit's: its
    # pause menu restarts the scene of that name, the kit's own level.
    write("project.json", {"layers": {str(ENEMY_LAYER): "Enemy", str(PLAYER_LAYER): "Player", **kit_scene.LAYERS},
                           "scenes": [{"name": "Menu", "file": "scenes/menu.json"},
                                      {"name": "Level", "file": "scenes/level.json"},
                                      {"name": kit_scene.SCENE_NAME, "file": kit_scene.SCENE_FILE}]})


if __name__ == "__main__":
    main()
