#!/usr/bin/env python3
"""Writes the touch script of a greedy player by playing the game headless.

The player first follows the tutorial's touches and serves its drink, then goes round the club again and again:
collects at the ticket booth, pays for the bodyguard post and then the last table while they are
for sale (standing on each until it is bought or the money runs out), chases a
troublemaker to the throw point, takes records to the DJ booth, takes drinks at the red and
the green bar and serves the customers who ordered them.

Each walk is planned from the state dumped at the moment it starts (the game is run again up to
that moment), so the script does what it says in a run that repeats exactly. Run it again after
the club, the crowd or the player change:

    tools/playtest/greedy_player.py build/release/app/bassline tests/fixtures/busy_night
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Where the player goes in the first club (x, z on the floor).
BOOTH = (0.0, -12.9)
POST = (-3.5, -12.3)
TABLE3 = (-3.0, -3.1)
RECORDS = (-11.2, 1.0)
DJ = (8.6, 2.0)
RED, GREEN = (-5.0, 12.6), (0.0, 12.6)
THROW = (-3.5, -18.0)


class Player:
    def __init__(self, binary, seed, kept, tutorial, end):
        self.binary, self.seed, self.kept, self.end = binary, seed, kept, end
        self.lines = [l for l in open(tutorial).read().split('\n') if l and not l.startswith('#')]
        self.t = float(self.lines[-1].split()[0]) + 1.0
        self.runs = 0
        self.yaw = None

    def state(self):
        """The dump at the current time, from a fresh run of the script so far."""
        self.runs += 1
        with tempfile.TemporaryDirectory() as d:
            shutil.copy(self.kept, os.path.join(d, 'kept_fields.json'))
            script = os.path.join(d, 'touches.script')
            open(script, 'w').write('\n'.join(self.lines) + '\n')
            dump = os.path.join(d, 'dump.json')
            subprocess.run([self.binary, '--headless', '--seconds', f'{self.t:.4f}', '--seed', str(self.seed),
                            '--script', script, '--dump-state', dump], env=dict(os.environ, BASSLINE_DATA_DIR=d),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            return json.load(open(dump))

    @staticmethod
    def find(state, path):
        return next((o for o in state['objects'] if o['path'] == path), None)

    @staticmethod
    def customers(state):
        return [o for o in state['objects'] if o['active'] and 'CustomerStateManager' in o['components']]

    def stand(self, seconds):
        self.t += seconds

    def camera_yaw(self, state):
        """The play camera's heading in degrees: the stick turns with it."""
        if self.yaw is None:
            cam = self.find(state, 'PlayCam')
            self.yaw = cam['components']['CameraFollow'].get('yaw', 0.0) if cam else 0.0
        return self.yaw

    def drag(self, dx, dz, seconds):
        # The stick's angle is the floor direction's turned by the camera's heading.
        a = math.atan2(dz, dx) + math.radians(self.yaw or 0.0)
        x, y = 540 + round(300 * math.cos(a)), 900 + round(300 * math.sin(a))
        self.lines += [f'{self.t:.2f} down 540 900', f'{self.t + 0.05:.2f} move {x} {y}',
                       f'{self.t + 0.05 + seconds:.2f} up']
        self.t += seconds + 0.15

    def go(self, target=None, near=0.8, limit=12.0, follow=None):
        """Walks to `target` (x, z) or after the object at `follow`; True once near it."""
        start = self.t
        while self.t - start < limit and self.t < self.end:
            s = self.state()
            self.camera_yaw(s)
            me = self.find(s, 'Player')
            if not me['components']['PlayerMovement']['isInputEnabled']:
                self.stand(0.5)
                continue
            goal = target
            if follow:
                o = self.find(s, follow)
                if not o or not o['active']:
                    return False
                goal = (o['position'][0], o['position'][2])
            dx, dz = goal[0] - me['position'][0], goal[1] - me['position'][2]
            distance = math.hypot(dx, dz)
            if distance < near:
                return True
            self.drag(dx, dz, min(distance / me['components']['NavMeshAgent']['speed'], 0.6 if follow else 1.5))
        return False

    def pay(self, pad, limit):
        """Stands on the pad until it is bought, the money runs out or `limit` seconds pass."""
        start = self.t
        while self.t - start < limit:
            self.stand(1.0)
            s = self.state()
            if (self.find(s, pad)['components']['Unlockable']['attachedUnlockType'] == 'Unlocked'
                    or self.find(s, 'Managers')['components']['MoneyManager']['moneyAmount'] < 3):
                return

    def catch_troublemaker(self):
        for o in self.customers(self.state()):
            c = o['components']['CustomerStateManager']
            search = c['tmSearchForCustomerState']
            if c['eCustomerType'] == 'troublemaker' and search['canBeTaken'] and not search['isTaken']:
                if self.go(near=1.2, limit=10, follow=o['path']):
                    self.go(THROW, limit=12)
                    self.stand(2.0)
                return

    def serve(self, kind):
        for o in self.customers(self.state()):
            c = o['components']['CustomerStateManager']
            if c['orderType'] == kind and c['currentState'] == 'CustomerOrderState':
                self.go((o['position'][0], o['position'][2]), near=1.2, limit=8)
                self.stand(1.0)

    def tutorial_over(self):
        return self.find(self.state(), 'Tutorial')['components']['Tutorial']['isTutorialOver']

    def play(self):
        # The tutorial's last leg ends when its drink is served (no ring takes money before).
        while self.t < 120 and not self.tutorial_over():
            self.serve('red')
            self.stand(1.0)
        while self.t < self.end:
            s = self.state()
            post = self.find(s, 'Club/Staff/UnlockBodyguardPost')['components']['Unlockable']
            money = self.find(s, 'Managers')['components']['MoneyManager']['moneyAmount']
            if post['attachedUnlockType'] == 'Unlocked' or money < post['unlockCost']:
                self.go(BOOTH)
                self.stand(2.0)
            table = self.find(s, 'Club/Tables/UnlockTable3')['components']['Unlockable']
            if post['attachedUnlockType'] != 'Unlocked':
                self.go(POST, near=0.5)
                self.pay('Club/Staff/UnlockBodyguardPost', 12.0)
            elif table['attachedUnlockType'] != 'Unlocked':
                self.go(TABLE3, near=0.5)
                self.pay('Club/Tables/UnlockTable3', 8.0)
            self.catch_troublemaker()
            self.go(RECORDS)
            self.stand(2.5)
            self.go(DJ)
            self.stand(2.0)
            self.catch_troublemaker()
            self.go(RED)
            self.stand(3.0)
            self.serve('red')
            self.go(GREEN)
            self.stand(3.0)
            self.serve('green')
            self.catch_troublemaker()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('binary')
    parser.add_argument('fixture', help='folder with kept_fields.json; greedy_player.script is written there')
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--seconds', type=float, default=240.0)
    parser.add_argument('--tutorial', default=os.path.join(ROOT, 'tests/fixtures/hud/tutorial.script'))
    args = parser.parse_args()
    player = Player(args.binary, args.seed, os.path.join(args.fixture, 'kept_fields.json'), args.tutorial,
                    args.seconds)
    player.play()
    with open(os.path.join(args.fixture, 'greedy_player.script'), 'w') as out:
        out.write(f'# A greedy player from a fresh start (seed {args.seed}, {args.seconds:g} s), written by\n'
                  '# tools/playtest/greedy_player.py: the tutorial, then rounds of the club.\n')
        out.write('\n'.join(player.lines) + '\n')
    print(f'{len(player.lines)} events from {player.runs} runs')


if __name__ == '__main__':
    main()
