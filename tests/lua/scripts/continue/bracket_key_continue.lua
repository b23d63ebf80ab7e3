local t = {['continue'] = 5} t['continue'] = t['continue'] + 1 print(t['continue'])
